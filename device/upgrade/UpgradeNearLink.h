#pragma once
// The FOT step of the two wireless models in normal mode: the outside burn tool beside the program
// writes the file to the controller's wireless module, and its standard output tells progress and
// result.
#include "upgrade/UpgradeThread.h"

class CUpgradeNearLink : public CUpgradeThread {
public:
    struct Timings {
        DWORD switchWait = 10000;    // after asking a model-11 controller to change its connection
        DWORD pollInterval = 1000;
        int polls = 30;
        DWORD successWait = 10000;   // after the tool's success, while the controller restarts
        DWORD toolTimeOut = 180000;
    };

    CUpgradeNearLink(HWND hWnd, IUpgradeStepOwner* owner);
    ~CUpgradeNearLink() override;

    void SetTimings(const Timings& timings) { m_timings = timings; }
    // The tool's program: "BurnTool/BurnTool" in the program folder.
    static std::wstring BurnToolPath();

    // The runner's callback: ends the tool on an error, otherwise sends the progress it printed.
    static void On_NoticeProcessStdOutputContent(void* pContext, std::wstring wstringCmd, std::wstring wstringStdOutput);

protected:
    void LoopProcess() override;

private:
    // Polls the owner for a device until it was seen more than three times in a row; true when the
    // last poll saw one.
    bool WaitForDevice();
    void Fail(int line);

    Timings m_timings;
};
