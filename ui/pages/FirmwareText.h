#pragma once
// The firmware pages' rules that depend only on data: which release notes a language shows, how an
// item's buttons look for the connected device, and how the result texts are put together.
#include <skinkit/control.h>

#include <string>
#include <vector>

#include "web/WebResults.h"

namespace firmware_text {

// The release notes of the entry in the language ("cht" shows the English ones; an unknown code none),
// cut into lines at each line feed: inner empty lines stay, a trailing empty part is dropped.
std::vector<std::wstring> NoteLines(const stFirmwareInfo& entry, const std::wstring& language);
// One release-note line as the item shows it.
DuiLib::CControlUI* MakeNoteLine(const std::wstring& line);
// A colour written in hexadecimal with an optional leading '#'; `fallback` when it is not one.
DWORD ParseColour(const wchar_t* text, DWORD fallback);
// Leading and trailing white space removed.
std::wstring Trim(const std::wstring& text);

enum Visibility { Keep, Show, Hide };
struct stItemButtons {
    Visibility calibration = Keep;      // "btnGotoCalibration"
    const wchar_t* upgradeKey = nullptr; // "btn_upgrade"'s text key; null: unchanged
    const wchar_t* latestKey = nullptr;  // the latest mark's text key; null: unchanged
};
// The buttons of a version item for the device type and model. The classic layout offers the
// calibration with "upgrade_with_number_text".
stItemButtons ItemButtons(int deviceType, int model, int profileSize, int protocolCode, bool classic);

// The device types whose result is shown in the message box (the others get the result window).
bool ResultInMessageBox(int deviceType);
// The text before its first written line break (the four characters \r\n), or all of it.
std::wstring FirstLine(const std::wstring& text);
// Every written line break made a real one.
std::wstring WithLineBreaks(const std::wstring& text);

// The built-in address of the device's firmware-upgrade tutorial in the language's regional support
// site, for the devices the maker has one for; empty for any other device.
std::string BuiltInTutorialAddress(int deviceType, int model, const std::wstring& language);

} // namespace firmware_text
