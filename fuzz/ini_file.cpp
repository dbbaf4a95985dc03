// Ini files: the line structure of any bytes, the sections and keys found in it, and the reads and an
// edit through the profile functions on the same bytes as a file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "profile_parse.h"
#include "win32/profile.h"
#include "win32/text.h"

namespace detail = platform::win32::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    detail::IniFile ini;
    ini.bytes.assign(reinterpret_cast<const char*>(data), size);
    detail::ParseIni(ini);

    // Look up the names the file itself has, as the program looks up its own.
    std::wstring section, key;
    for (const detail::IniLine& line : ini.lines) {
        if (line.kind == detail::IniLine::kSection && section.empty()) section = line.name;
        if (line.kind == detail::IniLine::kKey && key.empty()) key = line.name;
    }
    const auto sections = detail::FindSections(ini, section);
    detail::FindKey(ini, sections, key);

    const std::wstring path = fuzz::WriteScratchFile("fuzz.ini", {data, size}).wstring();
    wchar_t value[256];
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", value, 256, path.c_str());
    GetPrivateProfileStringW(section.c_str(), nullptr, L"", value, 256, path.c_str());
    GetPrivateProfileStringW(nullptr, nullptr, L"", value, 256, path.c_str());
    WritePrivateProfileStringW(section.empty() ? L"Fuzz" : section.c_str(), L"Added", L"1", path.c_str());
    WritePrivateProfileStringW(section.empty() ? L"Fuzz" : section.c_str(), key.empty() ? L"K" : key.c_str(),
                               nullptr, path.c_str());
    return 0;
}
