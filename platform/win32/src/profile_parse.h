#pragma once
// The line structure of an ini file, as offsets into its bytes, so that edits keep every other byte.
#include <string>
#include <vector>

namespace platform::win32::detail {

struct IniLine {
    enum Kind { kOther, kSection, kKey };
    Kind kind = kOther;
    size_t start = 0;  // first byte of the line
    size_t end = 0;    // end of its text, before "\r\n" or "\n"
    size_t next = 0;   // first byte of the next line (== end when the file ends without a line end)
    std::wstring name; // section name or key, upper-cased for comparison
    std::string value; // a key's value (UTF-8) without surrounding blanks and enclosing quotes
};

struct IniFile {
    std::string bytes;
    std::vector<IniLine> lines;
    std::string lineEnd = "\n"; // "\r\n" when the file's first line ends so
};

// A section's lines: its header and the lines up to the next header (exclusive).
struct IniSection {
    size_t header;
    size_t endLine;
};

void ParseIni(IniFile& ini);
// Upper-cased form used for every comparison of names.
std::wstring IniName(const std::wstring& name);
// Every section of that upper-cased name, in file order: a name given twice is one section in two parts.
std::vector<IniSection> FindSections(const IniFile& ini, const std::wstring& upperName);
// Index of the first key line of that upper-cased name in those sections; lines.size() when there is none.
size_t FindKey(const IniFile& ini, const std::vector<IniSection>& sections, const std::wstring& upperKey);

// The whole file; false with errno set.
bool ReadWholeFile(int fd, std::string& bytes);

} // namespace platform::win32::detail
