#pragma once
// The one form in which every window, page and dialog shows a firmware version.
#include <string>

// "v" and the version as the controller or the web service gives it ("v0105", "v31", "v2.1.0"), or
// the language text "unknown_text" when there is none.
std::wstring FirmwareVersionText(const std::wstring& version);

// "Current version" and the shown version.
std::wstring CurrentVersionText(const std::wstring& version);
