#pragma once
// The base of the four upgrade step threads: one step of a firmware upgrade, run once per Upgrade on a
// thread of its own, reporting progress and failure to the window and handing over to its owner when
// it succeeded.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "IDevice.h"
#include "Thread.h"
#include "UpgradeFileInfo.h"
#include "upgrade/UpgradeStepOwner.h"

class CUpgradeThread : public CThread {
public:
    CUpgradeThread(HWND hWnd, IUpgradeStepOwner* owner);
    ~CUpgradeThread() override;

    // Keeps the step's device (a reference of its own, so that a removal cannot free it under the
    // step) and file, and starts the thread; true when it runs, also when it was still running.
    virtual bool Upgrade(std::shared_ptr<IDevice> pDev, UpgradeFileInfo* file);

    // Ends the step for good: nothing more reaches the window, and the thread is joined. Called on the
    // window's thread, the join runs what the step is sending to the window meanwhile.
    void Cancel();
    // The owner's stop flag, set before it cancels any step: once it is set no step reports anything.
    void SetStopFlag(const std::atomic<bool>* stopping) { m_pStopping = stopping; }

    // Joins a thread of an earlier run; without one it returns at once (Stop always pauses).
    void Join() {
        if (m_hThread) Stop(INFINITE);
    }

    int32_t StepIndex() const { return m_nStepIndex; }
    void SetStepIndex(int32_t index) { m_nStepIndex = index; }
    const std::wstring& LastError() const { return m_strError; }

protected:
    // How long a new run waits for the previous one to end after its last report.
    static constexpr DWORD kEndOfRunWaitMs = 5000;

    // Waits for the thread of the previous run to end; false when it goes on running (or this is it).
    bool AwaitEndOfRun();
    // The step's status line, logged.
    void SetStatus(const std::wstring& status);
    // Sends WM_UPGRADE_FAIL with the code's text (kept in m_strError while the window handles it).
    void ReportFailure(const char* where, int line, uint32_t code);
    // Sends WM_UPGRADE_FAIL with m_strError as it stands.
    void ReportFailureText(const char* where, int line);
    void SendProgress(int percent);
    // Whether the step may still report to the window.
    bool MayReport() const { return !m_bCancelled && !(m_pStopping && m_pStopping->load()); }
    // Sleeps, waking early when the thread is asked to end; false then.
    bool Pause(DWORD milliseconds);
    // The whole upgrade file; false with the code to report when it cannot be opened or read whole.
    bool ReadStepFile(std::vector<uint8_t>& bytes, uint32_t& errorCode) const;
    static bool ReadUpgradeFile(const wchar_t* path, std::vector<uint8_t>& bytes, uint32_t& errorCode);

    HWND m_hWnd;
    IUpgradeStepOwner* m_pMgr;
    IDevice* m_pDev = nullptr;
    std::shared_ptr<IDevice> m_device;
    UpgradeFileInfo* m_file = nullptr;
    std::wstring m_strStatus;
    int32_t m_nStepIndex = -1;
    std::wstring m_strError;
    std::atomic<bool> m_bCancelled{false};
    const std::atomic<bool>* m_pStopping = nullptr;
};
