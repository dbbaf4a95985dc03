#include "app/DeviceViewText.h"

#include <skinkit/resources.h>

#include <cstdio>

#include "core/Global.h"

namespace device_view {

DuiLib::CDuiString PictureOf(const wchar_t* folder, const wchar_t* file) {
    wchar_t image[400];
    swprintf_s(image, L"file='%s\\%s'", folder, file);
    return image;
}

DuiLib::CDuiString ShownVersion() {
    const wchar_t* version = CGlobal::GetInstance()->GetDeviceVer();
    return *version ? DuiLib::CDuiString(version)
                    : DuiLib::CResourceManager::GetInstance()->GetText(L"unknown_text");
}

DuiLib::CDuiString VersionText() {
    const DuiLib::CDuiString current =
        DuiLib::CResourceManager::GetInstance()->GetText(L"current_version_text");
    wchar_t text[200];
    swprintf_s(text, L"%s %s", current.GetData(), ShownVersion().GetData());
    return text;
}

} // namespace device_view
