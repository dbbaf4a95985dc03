#include "font_family.h"

#include <fontconfig/fontconfig.h>

#include <map>

#include "attribute_values.h"
#include "win32/text.h"

namespace skinkit {
namespace {

struct Substitute {
    const wchar_t* face;
    const char* family;
};

const Substitute kSubstitutes[] = {
    {L"Microsoft YaHei", "DejaVu Sans"}, {L"Microsoft YaHei UI", "DejaVu Sans"}, {L"\u5fae\u8f6f\u96c5\u9ed1", "DejaVu Sans"},
    {L"SimSun", "DejaVu Sans"},          {L"\u5b8b\u4f53", "DejaVu Sans"},       {L"NSimSun", "DejaVu Sans"},
    {L"\u65b0\u5b8b\u4f53", "DejaVu Sans"}, {L"SimHei", "DejaVu Sans"},          {L"\u9ed1\u4f53", "DejaVu Sans"},
    {L"Arial", "DejaVu Sans"},           {L"Tahoma", "DejaVu Sans"},             {L"Segoe UI", "DejaVu Sans"},
    {L"Verdana", "DejaVu Sans"},         {L"Calibri", "DejaVu Sans"},            {L"Arial Black", "DejaVu Sans"},
    {L"Courier New", "DejaVu Sans Mono"}, {L"Consolas", "DejaVu Sans Mono"},     {L"Times New Roman", "DejaVu Serif"},
};

// Whether fontconfig answers the family itself rather than a fallback for it.
bool IsKnownFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool known = false;
    if (match) {
        FcChar8* found = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
            if (FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
                known = true;
                break;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return known;
}

} // namespace

std::string MapFontFamily(std::wstring_view face) {
    while (!face.empty() && face.front() == L' ') face.remove_prefix(1);
    while (!face.empty() && face.back() == L' ') face.remove_suffix(1);
    if (face.empty()) return "Sans";
    for (const Substitute& s : kSubstitutes)
        if (SameName(face, s.face)) return s.family;
    // Private fonts can be registered at any time: only positive answers are kept.
    static std::map<std::wstring, std::string> known;
    auto found = known.find(std::wstring(face));
    if (found != known.end()) return found->second;
    const std::string family = platform::win32::WideToUtf8(face);
    if (!IsKnownFamily(family)) return "Sans";
    known.emplace(std::wstring(face), family);
    return family;
}

} // namespace skinkit
