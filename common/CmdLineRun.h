#pragma once
// Steps the runner's forms share.
#include <string>

#include <windows.h>

namespace common_cmd {

// The command line and the time-out line every run logs first.
void LogRunStart(const std::wstring& cmd, DWORD timeout, bool wow64);
// The output file, emptied (CREATE_ALWAYS), inheritable; INVALID_HANDLE_VALUE with the error text.
HANDLE OpenOutputFile(const std::wstring& path, std::wstring& error);
// A new output file of an unguessable name in the temporary folder, created exclusively.
HANDLE CreateTempOutputFile(std::wstring& path, std::wstring& error);
// Starts the command hidden with the file as its standard handles; false with the error text.
bool StartChild(const std::wstring& cmd, HANDLE file, bool wow64, PROCESS_INFORMATION& pi, std::wstring& error);
// Ends the program with exit code 0 and waits up to 800 ms for its end.
void TerminateChild(HANDLE process);
// The line and error text of a failed wait.
void ReportWaitFailed(std::wstring& error);
std::wstring TimeOutText(DWORD timeout);
// The output file's text; false when it cannot be read.
bool ReadOutput(const std::wstring& path, std::wstring& output);
// Reads the temporary output file into `output` (kept as it was when unreadable), deletes the file and
// logs the result; false when the file could not be read.
bool TakeOutput(const std::wstring& path, std::wstring& output);
void CloseChild(PROCESS_INFORMATION& pi, HANDLE file);

} // namespace common_cmd
