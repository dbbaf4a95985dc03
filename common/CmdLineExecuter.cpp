#include <string>
#include <vector>

#include "CmdLineExecuter.h"
#include "CmdLineRun.h"
#include "Log.h"
#include "StaticPubFunc.h"

using namespace common_cmd;

namespace {

// The save-to-file run on the file at `path` (emptied first), or on `file` when one is open already.
bool SaveOutput(const std::wstring& cmd, const std::wstring& path, HANDLE file, std::wstring& error, DWORD timeout,
                bool wow64, bool terminate) {
    CScopeLog trace("CCmdLineExecuter::ExecuteAndSaveStdOutputToFile");
    LogRunStart(cmd, timeout, wow64);
    if (file == INVALID_HANDLE_VALUE) file = OpenOutputFile(path, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    PROCESS_INFORMATION pi{};
    if (!StartChild(cmd, file, wow64, pi, error)) {
        CloseHandle(file);
        return false;
    }
    bool result = true;
    switch (WaitForSingleObject(pi.hProcess, timeout)) {
    case WAIT_OBJECT_0:
        LogPrintfA("WaitForSingleObject return WAIT_OBJECT_0");
        if (terminate) TerminateChild(pi.hProcess);
        break;
    case WAIT_TIMEOUT:
        LogPrintfA("WaitForSingleObject return WAIT_TIMEOUT");
        error = TimeOutText(timeout);
        if (terminate) TerminateChild(pi.hProcess);
        result = false;
        break;
    case WAIT_ABANDONED:
        LogPrintfA("WaitForSingleObject return WAIT_ABANDONED");
        break;
    case WAIT_FAILED:
        ReportWaitFailed(error);
        result = false;
        break;
    default:
        break;
    }
    CloseChild(pi, file);
    return result;
}

} // namespace

bool CCmdLineExecuter::ExecuteAndSaveStdOutputToFile(std::wstring strCmdLine, std::wstring strOutputFile,
                                                     std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                                     bool bWow64FsRedirection, bool bTerminateProcess) {
    return SaveOutput(strCmdLine, strOutputFile, INVALID_HANDLE_VALUE, strError, dwMillisecondsTimeOut,
                      bWow64FsRedirection, bTerminateProcess);
}

bool CCmdLineExecuter::ExecuteAndGetStdOutput(std::wstring strCmdLine, std::wstring& strStdOutput,
                                              std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                              bool bWow64FsRedirection, bool bTerminateProcess) {
    CScopeLog trace("CCmdLineExecuter::ExecuteAndGetStdOutput");
    LogPrintfA("执行程序然后获取输出");
    LogPrintfW(L"执行程序然后获取输出");
    LogRunStart(strCmdLine, dwMillisecondsTimeOut, bWow64FsRedirection);
    std::wstring path;
    HANDLE file = CreateTempOutputFile(path, strError);
    if (file == INVALID_HANDLE_VALUE) {
        LogPrintfW(L"return false Exit strStdOutput(%s)", strStdOutput);
        return false;
    }
    SaveOutput(strCmdLine, path, file, strError, dwMillisecondsTimeOut, bWow64FsRedirection, bTerminateProcess);
    return TakeOutput(path, strStdOutput);
}

bool CCmdLineExecuter::MakeCommandLine(const std::vector<std::wstring>& vecArgs, std::wstring& strCmdLine) {
    // The program token ends at its closing quote without escapes, so it cannot carry a quote itself.
    if (vecArgs.empty() || vecArgs[0].find(L'"') != std::wstring::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::wstring& program = vecArgs[0];
    std::wstring line =
        program.empty() || program.find_first_of(L" \t") != std::wstring::npos ? L"\"" + program + L"\"" : program;
    for (size_t i = 1; i < vecArgs.size(); ++i) line += L" " + platform::win32::QuoteCommandLineArgument(vecArgs[i]);
    strCmdLine = line;
    return true;
}
