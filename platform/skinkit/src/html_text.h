#pragma once
// The kit's small text markup: <b> <i> <u> <c #RRGGBB|#AARRGGBB> <f id> with their closing tags,
// <n> line break, <p> paragraph. Unknown tags are dropped; a '<' that opens no tag is text.
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace skinkit {

struct HtmlSpan {
    enum Kind { kBold, kItalic, kUnderline, kColor, kFont };
    Kind kind;
    size_t start; // byte offsets into HtmlText::utf8
    size_t end;
    DWORD color; // kColor: ARGB, opaque for six digits
    int font;    // kFont: window font id
};

struct HtmlText {
    std::string utf8;
    std::vector<HtmlSpan> spans;
};

HtmlText ParseHtmlText(std::wstring_view text);

} // namespace skinkit
