#pragma once
// The work the key-down and screen-record reports leave for the delegate worker: each sends its
// message to the window and waits until it was handled. The tasks hold copies of what they need, so
// they may run after their device object is gone.
#include <memory>

#include <windows.h>

class CParserKeydownReport;
class CParserStartScreenRecord;

namespace vorbo_tasks {

// WM_PAD_KEY_DOWN with a stPadKeyDown of the report that lives for the call.
void SendKeyDown(const std::shared_ptr<CParserKeydownReport>& report, HWND hWnd);
// WM_START_SCREEN_RECORD with the report's value byte.
void SendStartScreenRecord(const std::shared_ptr<CParserStartScreenRecord>& report, HWND hWnd);

} // namespace vorbo_tasks
