#pragma once
// The files of a report folder, written by the crash-report library and read by CrashSender.
#define CR_REPORT_SETTINGS "report.ini" // key=value lines: app, subject, url, pid, flags
#define CR_REPORT_FILES "files.txt"     // one "flags<TAB>description<TAB>pattern" line per registration
#define CR_REPORT_SCREENSHOTS "screenshots.txt"
#define CR_REPORT_RECORD "crash.txt" // the crash record, written on the crash
