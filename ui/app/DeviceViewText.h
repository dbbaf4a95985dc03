#pragma once
// The texts both main windows show of the connected device.
#include <skinkit/duistring.h>

namespace device_view {

// The skin image string of a picture of the device's folder: "file='<folder>\<file>'".
DuiLib::CDuiString PictureOf(const wchar_t* folder, const wchar_t* file);
// The connected controller's firmware version in the form of FirmwareVersionText.
DuiLib::CDuiString ShownVersion();
// "Current version" and the shown version.
DuiLib::CDuiString VersionText();

} // namespace device_view
