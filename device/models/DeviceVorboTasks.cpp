#include "models/DeviceVorboTasks.h"

#include "Log.h"
#include "WindowMessages.h"
#include "models/DeviceVorbo.h"
#include "protocol/ShortParsers.h"

namespace vorbo_tasks {

void SendKeyDown(const std::shared_ptr<CParserKeydownReport>& report, HWND hWnd) {
    CScopeLog trace("thread func 2");
    LogPrintfA("hWnd(0x%08X)", hWnd);
    stPadKeyDown keyDown{report->GetKeys(), report->GetState()};
    SendMessageW(hWnd, WM_PAD_KEY_DOWN, 0, reinterpret_cast<LPARAM>(&keyDown));
}

void SendStartScreenRecord(const std::shared_ptr<CParserStartScreenRecord>& report, HWND hWnd) {
    CScopeLog trace("thread func 3");
    LogPrintfA("hWnd(0x%08X)", hWnd);
    SendMessageW(hWnd, WM_START_SCREEN_RECORD, 0, LPARAM(report->GetValue()));
}

} // namespace vorbo_tasks
