// Identification of a device in upgrade-disk mode through the chip vendor's library: its passes over
// the drives, the library's loading and the check images it is tried with.
#include "DeviceMgr.h"

#include <afxwin.h>

#include <cstdio>

#include "DeviceIdentify.h"
#include "DeviceTypes.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"

namespace {

using namespace device_identify;

constexpr DWORD kDrivePauseMs = 50;
constexpr DWORD kCheckImageSettleMs = 1000;
constexpr int32_t kIdTextSize = 28;

constexpr uint32_t kErrMissingFunction = 0x80000001;
constexpr uint32_t kErrMissingLibrary = 0x80000002;
constexpr uint32_t kErrNoCheckImage = 0x80000003;
constexpr uint32_t kErrCheckImageUnreadable = 0x80000004;
constexpr uint32_t kErrCheckImageRefused = 0x80000006;

std::string HexBytes(const char* bytes, size_t count) {
    std::string text;
    char pair[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", unsigned(uint8_t(bytes[i])));
        text += pair;
    }
    return text;
}

} // namespace

int32_t CDeviceMgr::IdentifyDevice() {
    CScopeLog trace("CDeviceMgr::IdentifyDevice");
    const std::wstring iniPath = SkinIniPath();
    LogPrintfW(L"ini file: %s", iniPath);
    const int32_t edition = ReadEdition(iniPath);
    LogPrintfA("Identify the device.\n");

    bool secondLibraryOnly = true;
    char pid[kIdTextSize] = {};
    char vid[kIdTextSize] = {};
    int32_t result = JL_ERR_NO_DEVICE;
    for (const IdentifyPass& pass : IdentifyPasses()) {
        if (!LoadUpgradeDLL(pass.library)) {
            LogPrintfA("Load upgrade dll was FAILED\n");
            return -1;
        }
        if (!GetTestUfwFile(pass.checkImage)) {
            LogPrintfA("Get check file was FAILED\n");
            UnloadUpgradeDLL();
            return -1;
        }
        std::vector<std::string> drives;
        CStaticPubFunc::GetLogicalDriveList(drives);
        bool nextPass = false;
        for (auto drive = drives.rbegin(); drive != drives.rend(); ++drive) {
            if (drive->empty()) continue;
            result = m_vendorLibrary.queryDevicePidVid((*drive)[0], pid, kIdTextSize, vid, kIdTextSize);
            if (result == JL_OK) {
                if (pass.clearsSecondLibraryOnly) secondLibraryOnly = false;
                break;
            }
            if (result == JL_ERR_CODE_REFUSED || result == JL_ERR_FAMILY) {
                std::memset(pid, 0, sizeof pid);
                std::memset(vid, 0, sizeof vid);
                nextPass = true;
                break;
            }
            if (result == JL_ERR_ACCESS && GetDriveTypeW(AnsiToUnicode(*drive).c_str()) == DRIVE_REMOVABLE)
                NoteOpenRefusal(UsbOpenResult::AccessDenied, uint16_t(GetMatchDevice().m_nVidPid),
                                uint16_t(GetMatchDevice().m_nVidPid >> 16));
            if (!ArrivalPause(kDrivePauseMs)) break;
        }
        UnloadUpgradeDLL();
        if (!nextPass) break;
    }

    LogPrintfA("Device VID=%s PID=%s\n", HexBytes(vid, sizeof vid).c_str(), HexBytes(pid, sizeof pid).c_str());
    if (result != JL_OK) return -1;
    vid[kIdTextSize - 1] = pid[kIdTextSize - 1] = 0;
    LogPrintfA("bSecondLibraryOnly(%d), VID(%s), PID(%s)", int(secondLibraryOnly), vid, pid);
    return DeviceTypeOfProductCode(edition, vid, secondLibraryOnly);
}

bool CDeviceMgr::LoadUpgradeDLL(const wchar_t* fileName) {
    CScopeLog trace("CDeviceMgr::LoadUpgradeDLL");
    LogPrintfW(L"pName(%s)", fileName);
    auto fail = [this](uint32_t code, const char* line) {
        wchar_t text[16];
        swprintf_s(text, L"%08x", code);
        LogPrintfA("%s %d : SendMessage WM_UPGRADE_FAIL", "CDeviceMgr::LoadUpgradeDLL", __LINE__);
        SendMessageW(m_hWnd, WM_UPGRADE_FAIL, 0, reinterpret_cast<LPARAM>(text));
        LogPrintfA("%s", line);
        return false;
    };
    // Only the program's own folder is searched.
    const std::wstring path = GetExeDir() + fileName;
    switch (m_vendorLibrary.Load(path.c_str())) {
    case CVendorLibrary::LoadResult::NoLibrary: return fail(kErrMissingLibrary, "return false 2");
    case CVendorLibrary::LoadResult::NoFunction: return fail(kErrMissingFunction, "return false 1");
    case CVendorLibrary::LoadResult::Loaded: break;
    }
    return true;
}

void CDeviceMgr::UnloadUpgradeDLL() { m_vendorLibrary.Free(); }

bool CDeviceMgr::GetTestUfwFile(int32_t resourceId) {
    CScopeLog trace("CDeviceMgr::GetTestUfwFile");
    LogPrintfA("resID(%d)", resourceId);
    uint32_t error = 0;
    HMODULE self = AfxGetInstanceHandle();
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(resourceId), L"UFWFILE");
    const void* bytes = nullptr;
    DWORD length = 0;
    if (!resource) {
        error = kErrNoCheckImage;
    } else {
        HGLOBAL loaded = LoadResource(self, resource);
        bytes = loaded ? LockResource(loaded) : nullptr;
        length = SizeofResource(self, resource);
        if (!bytes) error = kErrCheckImageUnreadable;
    }
    if (!error) {
        if (!ArrivalPause(kCheckImageSettleMs)) return false;
        LogPrintfA("pBuffer(0x%08X) u32FileLength(%d)", bytes, length);
        uint32_t headerCrc = 0, payloadCrc = 0;
        char pid[kIdTextSize] = {};
        char vid[kIdTextSize] = {};
        if (m_vendorLibrary.loadUfwData(static_cast<const uint8_t*>(bytes), length) != JL_OK ||
            m_vendorLibrary.getUfwCrc(&headerCrc, &payloadCrc) != JL_OK ||
            m_vendorLibrary.getUfwPidVid(pid, kIdTextSize, vid, kIdTextSize) != JL_OK)
            error = kErrCheckImageRefused;
    }
    if (!error) return true;
    LogPrintfA("%08x", error);
    return false;
}
