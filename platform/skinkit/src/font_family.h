#pragma once
// Face names written in skins (Windows faces) mapped to families installed here.
#include <string>
#include <string_view>

namespace skinkit {

// UTF-8 family name for pango: a known Windows face's substitute, the face itself when fontconfig has
// it (installed or private), else "Sans". CJK glyphs come from fontconfig's fallback either way.
std::string MapFontFamily(std::wstring_view face);

} // namespace skinkit
