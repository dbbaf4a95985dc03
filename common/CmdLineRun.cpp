#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CmdLineRun.h"
#include "DllKernel32.h"
#include "Log.h"
#include "StaticPubFunc.h"

namespace common_cmd {
namespace {

constexpr size_t kCommandLineBuffer = 1000;

SECURITY_ATTRIBUTES InheritableAttributes() {
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    sa.bInheritHandle = TRUE;
    return sa;
}

HANDLE CreateOutput(const std::wstring& path, DWORD disposition) {
    SECURITY_ATTRIBUTES sa = InheritableAttributes();
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring CreateFileFailedText() {
    DWORD code = GetLastError();
    return platform::win32::FormatW(L"CreateFile failed, return : %d, ErrorCode : %d, ErrorMsg: %s", -1,
                                    static_cast<int>(code), CStaticPubFunc::GetErrorText(code));
}

// 5 to 20 letters a to z from the system's random source, so that no other program can foresee the
// name.
std::wstring UnguessableLetters() {
    std::random_device source;
    std::uniform_int_distribution<int> length(5, 20);
    std::uniform_int_distribution<int> letter(L'a', L'z');
    std::wstring out(static_cast<size_t>(length(source)), L'a');
    for (auto& c : out) c = static_cast<wchar_t>(letter(source));
    return out;
}

} // namespace

void LogRunStart(const std::wstring& cmd, DWORD timeout, bool wow64) {
    LogPrintfW(L"%s", cmd);
    LogPrintfW(L"dwMillisecondsTimeOut(%d), bWow64FsRedirection(%s)", static_cast<int>(timeout),
               wow64 ? L"true" : L"false");
}

HANDLE OpenOutputFile(const std::wstring& path, std::wstring& error) {
    HANDLE file = CreateOutput(path, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) error = CreateFileFailedText();
    return file;
}

HANDLE CreateTempOutputFile(std::wstring& path, std::wstring& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = GetTempDir() + CStaticPubFunc::MakeValidFileName(CStaticPubFunc::GetLocalTimeStringW(2)) + L"." +
               UnguessableLetters() + L".txt";
        HANDLE file = CreateOutput(path, CREATE_NEW);
        if (file != INVALID_HANDLE_VALUE) return file;
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    error = CreateFileFailedText();
    path.clear();
    return INVALID_HANDLE_VALUE;
}

bool StartChild(const std::wstring& cmd, HANDLE file, bool wow64, PROCESS_INFORMATION& pi, std::wstring& error) {
    STARTUPINFOW si{};
    GetStartupInfoW(&si);
    si.dwFlags |= STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    if (cmd.size() >= kCommandLineBuffer) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        error = platform::win32::FormatW(
            L"CreateProcess failed, the command line holds %d characters, at most %d fit", static_cast<int>(cmd.size()),
            static_cast<int>(kCommandLineBuffer - 1));
        return false;
    }
    std::vector<wchar_t> buffer(kCommandLineBuffer, L'\0');
    std::copy(cmd.begin(), cmd.end(), buffer.begin());
    si.hStdInput = file;
    si.hStdOutput = file;
    si.hStdError = file;

    // Without the redirection functions (as here) the program simply starts with redirection on.
    CDllKernel32 kernel;
    PVOID oldValue = nullptr;
    bool switchedOff = wow64 && kernel.Load() && kernel.Wow64DisableWow64FsRedirection(&oldValue);
    pi = PROCESS_INFORMATION{};
    BOOL created = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    DWORD code = GetLastError();
    if (switchedOff) kernel.Wow64RevertWow64FsRedirection(oldValue);
    if (!created) {
        error = platform::win32::FormatW(L"CreateProcess failed, return : %d, ErrorCode : %d, ErrorMsg: %s",
                                         static_cast<int>(created), static_cast<int>(code),
                                         CStaticPubFunc::GetErrorText(code));
        return false;
    }
    return true;
}

void TerminateChild(HANDLE process) {
    TerminateProcess(process, 0); // a program that has ended already refuses; nothing to report
    WaitForSingleObject(process, 800);
}

void ReportWaitFailed(std::wstring& error) {
    std::wstring text = CStaticPubFunc::GetErrorText(GetLastError());
    LogPrintfW(L"WaitForSingleObject return WAIT_FAILED, Error Code : %s", text);
    error = L"WaitForSingleObject return WAIT_FAILED, Error Code: " + text;
}

std::wstring TimeOutText(DWORD timeout) {
    return platform::win32::FormatW(L"WaitForSingleObject return WAIT_TIMEOUT, the program did not end within %u ms",
                                    timeout);
}

bool ReadOutput(const std::wstring& path, std::wstring& output) {
    wchar_t* text = nullptr;
    DWORD size = 0;
    if (!CStaticPubFunc::ReadTextFileToWide(path, &text, &size, nullptr)) return false;
    output = text;
    delete[] text;
    return true;
}

bool TakeOutput(const std::wstring& path, std::wstring& output) {
    std::wstring text;
    bool read = ReadOutput(path, text);
    if (read) output = text;
    DeleteFileW(path.c_str());
    if (!read) {
        LogPrintfW(L"return false Exit strStdOutput(%s)", output);
        return false;
    }
    LogPrintfW(L"strStdOutput(%s)", output);
    return true;
}

void CloseChild(PROCESS_INFORMATION& pi, HANDLE file) {
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    pi = PROCESS_INFORMATION{};
}

} // namespace common_cmd
