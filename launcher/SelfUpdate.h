#pragma once
// The self-update step: a copy of the program started from the update folder installs the update
// into the installed program's folder and starts the installed program, which deletes that copy.
//
// Command lines: no argument (normal start); one argument, the update copy to delete; two or more, a
// process handle number to wait for (the old program) and the installed program's path.
#include <string>
#include <vector>

namespace launcher {

enum class SelfUpdateResult {
    NormalStart, // go on with the normal start-up
    Installed,   // this copy installed an update and ends
    Failed,      // the update form could not run: this copy ends with an error
};

SelfUpdateResult SelfUpdate();
SelfUpdateResult SelfUpdate(const std::vector<std::wstring>& args);

// The user's temporary folder + "Quelvar/update", without a trailing separator.
std::wstring GetUpdateFolder();
// Names of the regular files directly inside the update folder (no folders, no links), in the
// order the folder is listed; empty when the folder does not exist.
std::vector<std::wstring> GetUpdateFileList();
// Replaces `destination` by a copy of `source` (mode kept) written beside it and renamed over it, so
// the destination is either the old file or the whole new one. The source is removed afterwards
// unless it is the running program. 0 on success, else the system error code.
unsigned long InstallUpdateFile(const std::wstring& source, const std::wstring& destination);

} // namespace launcher
