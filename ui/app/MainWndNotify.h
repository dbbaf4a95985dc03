#pragma once
// Notifications and clicks both main windows handle the same way: the colour readouts, the row of a
// further custom light effect, the device reset behind its confirmation and the reset's answer.
#include <skinkit/window_impl.h>

#include <cstdint>
#include <vector>

class IDevice;

namespace main_wnd {

// "colorchanged" of a colour control: "raw_color" shows lParam, "hsv_color" wParam, each as its
// background colour and as "0x%08X". False for another notification.
bool ShowColorValues(DuiLib::CPaintManagerUI& pm, const DuiLib::TNotifyUI& msg);

// Builds "feature\add_more_light.xml" and inserts it into "tab_light_vlayout" just before the item
// "hl_add_more_effect" (at the top when there is none), then scrolls the list down by a page. False
// when the list is missing or the file gives no control.
bool AddCustomLightEffectRow(DuiLib::CPaintManagerUI& pm, DuiLib::IDialogBuilderCallback* callback);

// Asks whether to reset the controller to its defaults and, once confirmed, asks it to; the answer
// arrives as the reset reply. Nothing is sent without a device or when the user declines.
void ConfirmDeviceReset(HWND owner, IDevice* device);

// The reset reply: the success or failure text as a toast over the window, for 1500 ms.
void ShowDeviceResetReply(HWND owner, const uint8_t* block);

// The focus candidates of a subtree for the controller navigation, depth first.
void CollectFocusableControls(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* control,
                              std::vector<DuiLib::CControlUI*>& list);

} // namespace main_wnd
