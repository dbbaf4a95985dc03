#pragma once
// Hourly per-process, per-thread log files in the program folder's Log folder, and the scope tracer.
//
// File: "<program folder>Log/<executable name>.<YYYY-MM-DD_HH>.<pid>.<tid>.data" (local hour).
// Line: "<YYYY-MM-DD HH:MM:SS>:<mmm> - " + "----" per open trace scope of the thread + text + CRLF.
// Narrow text is written byte for byte, wide text as UTF-8. Each thread keeps its file open and writes
// every line with one write call, so the line is in the file when the call returns; the file is closed
// when the thread ends, its hour or process changes, or it was deleted. Logging never fails its caller.
#include <string>

#include <windows.h>

// ---- the executable's path, computed once and kept for the life of the process
const std::string& GetModuleFullPathA();
const std::wstring& GetModuleFullPathW();
// The folder with its trailing separator; empty when the path has none.
const std::string& GetModuleDirA();
const std::wstring& GetModuleDirW();
// The part after the last separator; the whole path when it has none.
const std::string& GetModuleNameA();
const std::wstring& GetModuleNameW();

// "YYYY-MM-DD HH:MM:SS:mmm" of the local time.
std::string GetTimeStampStringA();
std::wstring GetTimeStampStringW();

// The text repeated count times; empty for a count of 0 or less.
std::string RepeatStringA(const std::string& text, int count);
std::wstring RepeatStringW(const std::wstring& text, int count);

// One line with this text in the calling thread's current file (the front-ends add the indentation).
void WriteLogLineA(const std::string& text);
void WriteLogLineW(const std::wstring& text);

namespace common_log {
// The calling thread's trace depth, creating its entry at 0 when it has none.
int CurrentDepth();
// Whether the wide front-end indents by the tracer's depths (the default) or keeps a map of its own
// that no trace moves, so that its lines never carry an indentation.
void SetWideLogDepthSeparate(bool separate);
bool WideLogDepthSeparate();
// Prefix and message joined for one line; a format the formatter refuses is written as it stands.
std::string ComposeA(int depth, const char* format, bool formatted, std::string message);
std::wstring ComposeW(int depth, const wchar_t* format, bool formatted, std::wstring message);
} // namespace common_log

// Printf-style front-ends with the Windows meaning of %s (see win32/format.h). Always true.
template <typename... A> bool LogPrintfA(const char* format, const A&... args) {
    try {
        int depth = common_log::CurrentDepth();
        std::string message;
        bool formatted = format && platform::win32::AppendFormat(message, format, args...);
        WriteLogLineA(common_log::ComposeA(depth, format, formatted, std::move(message)));
    } catch (...) {
        // Out of memory: the line is lost, the caller goes on.
    }
    return true;
}

template <typename... A> bool LogPrintfW(const wchar_t* format, const A&... args) {
    try {
        int depth = common_log::WideLogDepthSeparate() ? 0 : common_log::CurrentDepth();
        std::wstring message;
        bool formatted = format && platform::win32::AppendFormat(message, format, args...);
        WriteLogLineW(common_log::ComposeW(depth, format, formatted, std::move(message)));
    } catch (...) {
    }
    return true;
}

// The trace object a method opens as its first statement with its "Class::Method" name. Kind 0 writes
// "%s Enter" and "%s Exit", kind 1 "%s Created" and "%s Destroyed", any other kind only moves the
// depth. The first trace a thread ever opens is written at depth 0; every later one at the depth of
// the scopes open around it plus one.
class CScopeLog {
public:
    CScopeLog(std::string name, int kind = 0);
    ~CScopeLog();
    CScopeLog(const CScopeLog&) = delete;
    CScopeLog& operator=(const CScopeLog&) = delete;

private:
    std::string m_name;
    int m_kind;
};
