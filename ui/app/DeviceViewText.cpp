#include "app/DeviceViewText.h"

#include <cstdio>

#include "core/Global.h"
#include "core/VersionText.h"

namespace device_view {

DuiLib::CDuiString PictureOf(const wchar_t* folder, const wchar_t* file) {
    wchar_t image[400];
    swprintf_s(image, L"file='%s\\%s'", folder, file);
    return image;
}

DuiLib::CDuiString ShownVersion() {
    return FirmwareVersionText(CGlobal::GetInstance()->GetDeviceVer()).c_str();
}

DuiLib::CDuiString VersionText() {
    return CurrentVersionText(CGlobal::GetInstance()->GetDeviceVer()).c_str();
}

} // namespace device_view
