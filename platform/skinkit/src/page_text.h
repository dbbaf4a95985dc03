#pragma once
// The readable text of an HTML page, for the browser control that has no web engine.
#include <string>
#include <string_view>

namespace skinkit {

// Tags dropped (head, script and style with their content), block tags as line breaks, white space
// collapsed as a browser does, character references decoded.
std::wstring HtmlToText(std::wstring_view html);

} // namespace skinkit
