#pragma once
// The texts both main windows show of the connected device.
#include <skinkit/duistring.h>

namespace device_view {

// The skin image string of a picture of the device's folder: "file='<folder>\<file>'".
DuiLib::CDuiString PictureOf(const wchar_t* folder, const wchar_t* file);
// The firmware version, or the language text "unknown_text" when the controller gave none.
DuiLib::CDuiString ShownVersion();
// "current version" and the shown version.
DuiLib::CDuiString VersionText();

} // namespace device_view
