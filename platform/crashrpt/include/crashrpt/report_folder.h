#pragma once
// The files of a report folder, written by the crash-report library and read by CrashSender.
#define CR_REPORT_SETTINGS "report.ini" // key=value lines: app, subject, url, pid, flags
#define CR_REPORT_FILES "files.txt"     // one "flags<TAB>description<TAB>pattern" line per registration
#define CR_REPORT_SCREENSHOTS "screenshots.txt"
#define CR_REPORT_RECORD "crash.txt" // the crash record, written on the crash

// Screenshot flags (the lines of CR_REPORT_SCREENSHOTS are "flags<TAB>quality"): the main window, each window
// of the process, deletable, JPEG.
#define CR_AS_MAIN_WINDOW 0x1
#define CR_AS_PROCESS_WINDOWS 0x2
#define CR_AS_ALLOW_DELETE 0x8
#define CR_AS_USE_JPEG_FORMAT 0x10
