#pragma once
// What the files of ShellExecuteW share. Results are ShellExecuteW's: 42 success, else 2, 3, 5, 31.
#include <string>
#include <vector>

namespace platform::win32::detail {

constexpr int kShellSuccess = 42;

// The desktop opener (or the test's recorder) for an address or an absolute path.
int OpenWithDesktop(const std::string& target);
// Starts a program in a new session, standard input from /dev/null, in `folder` (empty: the current one).
int StartDetached(const std::string& program, const std::vector<std::string>& argv, const std::string& folder);
// The outside programs known by their Windows names ("TaskKill.exe", "explorer.exe"); 0 for any other file.
int RunNamedProgram(const std::wstring& file, const std::wstring& params);

} // namespace platform::win32::detail
