#pragma once
// Names of files inside a skin: the Parts write them with '\' and for a case-blind platform.
#include <string>
#include <string_view>

namespace skinkit {

// UTF-8 entry name: '\' becomes '/', repeated separators collapse, "." segments and a leading "/" drop.
std::string NormaliseEntryName(std::wstring_view name);
// Case-folded form for the case-blind fallback lookup.
std::string FoldEntryName(std::string_view utf8);
// True when a normalised name has a ".." segment (refused when it would leave the resource folder).
bool HasParentSegment(std::string_view normalised);

} // namespace skinkit
