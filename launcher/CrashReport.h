#pragma once
// Crash reporting of the whole process: the crash-report library when it is beside the program,
// otherwise the program's own exception filter, which writes a text dump beside the program and
// starts BugReport on it.
#include <ctime>
#include <string>

namespace launcher {

// Installs one of the two; the endpoint is where reports go.
void SetUpCrashReporting(const std::wstring& endpoint);
// Uninstalls the library's handler when it was installed (the library itself is freed at exit).
void ShutDownCrashReporting();
// Whether the crash-report library's handler is installed.
bool CrashReporterInstalled();

// The dump's name: the caption, "_YYYYmmdd-HHMMSS" of the local time, every '.' made '-' and every
// blank '_' ("a b.c" at 2026-01-02 03:04:05 gives "a_b-c_20260102-030405").
std::string DumpFileName(const std::string& caption, const std::tm& local);
// The caption: the program file's name without folder and extension.
std::string DumpCaption(const std::string& programPath);

} // namespace launcher
