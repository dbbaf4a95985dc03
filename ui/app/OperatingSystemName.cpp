#include "app/OperatingSystemName.h"

#include <fstream>
#include <optional>

#include <windows.h>

namespace {

constexpr wchar_t kUnknown[] = L"unknown OperatingSystem.";
// os-release is a few hundred bytes; anything far larger is not one.
constexpr std::streamsize kMaxFileSize = 64 * 1024;

// The value of one assignment: a quoted value loses its quotes and, inside double quotes, the
// backslash of the escapes \" \\ \$ \`.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return value.substr(1, value.size() - 2);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
    std::string text;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 2 < value.size()) {
            char next = value[i + 1];
            if (next == '"' || next == '\\' || next == '$' || next == '`') {
                text += next;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

std::optional<std::string> ReadPrettyName(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    if (!file) return std::nullopt;
    std::string content(static_cast<size_t>(kMaxFileSize), '\0');
    file.read(content.data(), kMaxFileSize);
    content.resize(static_cast<size_t>(file.gcount()));

    static constexpr char kKey[] = "PRETTY_NAME=";
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.compare(0, sizeof kKey - 1, kKey) != 0) continue;
        std::string name = Unquote(line.substr(sizeof kKey - 1));
        if (name.empty()) return std::nullopt;
        return name;
    }
    return std::nullopt;
}

} // namespace

std::wstring GetOperatingSystemNameFrom(const std::string& strPath) {
    std::optional<std::string> name = ReadPrettyName(strPath);
    if (!name) return kUnknown;
    return platform::win32::Utf8ToWide(*name);
}

std::wstring GetOperatingSystemName() {
    // The second place is where the file lives when the first is absent (as os-release(5) says).
    std::ifstream probe("/etc/os-release");
    return GetOperatingSystemNameFrom(probe ? "/etc/os-release" : "/usr/lib/os-release");
}
