#include "profile_parse.h"

#include <cerrno>
#include <unistd.h>

#include "file_path.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void Trim(const std::string& bytes, size_t& from, size_t& to) {
    while (from < to && IsBlank(bytes[from]))
        ++from;
    while (to > from && IsBlank(bytes[to - 1]))
        --to;
}

void Classify(const std::string& bytes, IniLine& line) {
    size_t from = line.start, to = line.end;
    Trim(bytes, from, to);
    if (from == to || bytes[from] == ';') return;
    if (bytes[from] == '[') {
        size_t close = bytes.find(']', from + 1);
        if (close != std::string::npos && close < to) {
            size_t nameFrom = from + 1, nameTo = close;
            Trim(bytes, nameFrom, nameTo);
            line.kind = IniLine::kSection;
            line.name = IniName(Utf8ToWide(std::string_view(bytes).substr(nameFrom, nameTo - nameFrom)));
            return;
        }
    }
    size_t eq = bytes.find('=', from);
    if (eq == std::string::npos || eq >= to) return; // free text, no key
    size_t keyTo = eq, valueFrom = eq + 1, valueTo = to;
    Trim(bytes, from, keyTo);
    Trim(bytes, valueFrom, valueTo);
    if (valueTo - valueFrom >= 2) {
        char first = bytes[valueFrom], last = bytes[valueTo - 1];
        if ((first == '"' || first == '\'') && first == last) ++valueFrom, --valueTo;
    }
    line.kind = IniLine::kKey;
    line.name = IniName(Utf8ToWide(std::string_view(bytes).substr(from, keyTo - from)));
    line.value = bytes.substr(valueFrom, valueTo - valueFrom);
}
} // namespace

std::wstring IniName(const std::wstring& name) {
    std::wstring upper = name;
    for (auto& c : upper)
        c = ToUpperInvariant(c);
    return upper;
}

void ParseIni(IniFile& ini) {
    const std::string& bytes = ini.bytes;
    ini.lines.clear();
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t firstEnd = bytes.find('\n', pos);
    ini.lineEnd =
        firstEnd != std::string::npos && firstEnd > pos && bytes[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    while (pos < bytes.size()) {
        IniLine line;
        line.start = pos;
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) {
            line.end = line.next = bytes.size();
        } else {
            line.end = nl > pos && bytes[nl - 1] == '\r' ? nl - 1 : nl;
            line.next = nl + 1;
        }
        Classify(bytes, line);
        pos = line.next;
        ini.lines.push_back(std::move(line));
    }
}

std::vector<IniSection> FindSections(const IniFile& ini, const std::wstring& upperName) {
    std::vector<IniSection> found;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        if (ini.lines[i].kind != IniLine::kSection || ini.lines[i].name != upperName) continue;
        size_t end = i + 1;
        while (end < ini.lines.size() && ini.lines[end].kind != IniLine::kSection)
            ++end;
        found.push_back({i, end});
    }
    return found;
}

size_t FindKey(const IniFile& ini, const std::vector<IniSection>& sections, const std::wstring& upperKey) {
    for (const auto& s : sections)
        for (size_t i = s.header + 1; i < s.endLine; ++i)
            if (ini.lines[i].kind == IniLine::kKey && ini.lines[i].name == upperKey) return i;
    return ini.lines.size();
}

bool ReadWholeFile(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace platform::win32::detail
