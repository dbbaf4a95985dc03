#pragma once
// The shell's open verb: web addresses, folders, files and programs, and the outside programs the
// system names by their Windows names.
#include <functional>
#include <string>

#include "win32/types.h"
#include "win32/window.h" // the show commands

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// Never waits for what it opens; a result above 32 (42) is success, else 2 (file not found), 3 (path
// not found), 5 (access denied) or 31 (no program to open it). `verb` is NULL or "open"; the show
// command is a hint only. In order:
//  1. "TaskKill.exe" with "-f -im Name.exe" ends with SIGKILL the processes this process started whose
//     program name is Name (case and ".exe" ignored), 42 also when none matched; "explorer.exe" with
//     "/select,<path>" asks the desktop file manager over D-Bus to show the item, else opens its folder;
//  2. "http:", "https:" and "file:" addresses go to the desktop opener;
//  3. an existing folder goes to the desktop opener;
//  4. an existing executable (execute bit, ELF or "#!") starts directly with `params` split by the
//     Windows rules, in `dir` or the current folder; a ".sh" file that cannot be executed runs under
//     /bin/sh;
//  5. any other existing file goes to the desktop opener;
//  6. otherwise 2 (3 when its folder is missing).
// Started programs run in a new session with standard input from /dev/null, and are reaped.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT showCommand);

namespace platform::test {
// Replaces the desktop opener (xdg-open) with `opener`, called with the address or absolute path (UTF-8);
// its false result becomes 31. Null restores xdg-open.
void SetShellOpener(std::function<bool(const std::string& target)> opener);
} // namespace platform::test
