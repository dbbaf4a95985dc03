#include <cstdint>
#include <string>

#include "CmdLineExecuter.h"
#include "CmdLineRun.h"
#include "Log.h"

using namespace common_cmd;

namespace {

constexpr DWORD kPollMilliseconds = 1000;

bool SaveOutputPolling(const std::wstring& cmd, const std::wstring& path, HANDLE file, std::wstring& error,
                       DWORD timeout, bool wow64, bool terminate, StdOutputCallback callback, void* context) {
    CScopeLog trace("CCmdLineExecuter::ExecuteAndSaveStdOutputToFileWithCallback");
    LogRunStart(cmd, timeout, wow64);
    if (file == INVALID_HANDLE_VALUE) file = OpenOutputFile(path, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    PROCESS_INFORMATION pi{};
    if (!StartChild(cmd, file, wow64, pi, error)) {
        CloseHandle(file);
        return false;
    }
    uint64_t elapsed = 0;
    std::wstring kept;
    for (;;) {
        DWORD wait = WaitForSingleObject(pi.hProcess, kPollMilliseconds);
        elapsed += kPollMilliseconds;
        std::wstring output;
        if (ReadOutput(path, output)) kept = output;
        if (callback) callback(context, cmd, kept);
        if (wait == WAIT_OBJECT_0) {
            LogPrintfA("WaitForSingleObject return WAIT_OBJECT_0");
            if (terminate) TerminateChild(pi.hProcess);
            break;
        }
        if (wait == WAIT_ABANDONED) {
            LogPrintfA("WaitForSingleObject return WAIT_ABANDONED");
            break;
        }
        if (wait == WAIT_FAILED) {
            ReportWaitFailed(error);
            break;
        }
        if (wait == WAIT_TIMEOUT) LogPrintfA("WaitForSingleObject return WAIT_TIMEOUT");
        if (elapsed > timeout) {
            LogPrintfA("WaitForSingleObject return WAIT_TIMEOUT");
            error = TimeOutText(timeout);
            if (terminate) TerminateChild(pi.hProcess);
            break;
        }
    }
    CloseChild(pi, file);
    return true;
}

} // namespace

bool CCmdLineExecuter::ExecuteAndSaveStdOutputToFileWithCallback(std::wstring strCmdLine, std::wstring strOutputFile,
                                                                 std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                                                 bool bWow64FsRedirection, bool bTerminateProcess,
                                                                 StdOutputCallback pfnCallback, void* pContext) {
    return SaveOutputPolling(strCmdLine, strOutputFile, INVALID_HANDLE_VALUE, strError, dwMillisecondsTimeOut,
                             bWow64FsRedirection, bTerminateProcess, pfnCallback, pContext);
}

bool CCmdLineExecuter::ExecuteAndGetStdOutputWithCallback(std::wstring strCmdLine, std::wstring& strStdOutput,
                                                          std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                                          bool bWow64FsRedirection, bool bTerminateProcess,
                                                          StdOutputCallback pfnCallback, void* pContext) {
    CScopeLog trace("CCmdLineExecuter::ExecuteAndGetStdOutputWithCallback");
    LogRunStart(strCmdLine, dwMillisecondsTimeOut, bWow64FsRedirection);
    std::wstring path;
    HANDLE file = CreateTempOutputFile(path, strError);
    if (file == INVALID_HANDLE_VALUE) {
        LogPrintfW(L"return false Exit strStdOutput(%s)", strStdOutput);
        return false;
    }
    SaveOutputPolling(strCmdLine, path, file, strError, dwMillisecondsTimeOut, bWow64FsRedirection,
                      bTerminateProcess, pfnCallback, pContext);
    return TakeOutput(path, strStdOutput);
}
