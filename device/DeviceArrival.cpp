// Arrival and removal of devices: the start-up search, the detector's notifications and the mode query
// of a controller.
#include "DeviceMgr.h"

#include <afxwin.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "DeviceFactory.h"
#include "DeviceIdentify.h"
#include "DeviceTypes.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "models/DeviceVorbo.h"
#include "protocol/ShortParsers.h"

#ifndef KORVANE_UDEV_RULES_NAME
#error "KORVANE_UDEV_RULES_NAME names the udev rules file the build generates"
#endif

namespace {

using namespace device_identify;

constexpr DWORD kArrivalSettleMs = 500;
constexpr DWORD kModeQueryPauseMs = 500;
constexpr int kModeQueryAttempts = 3;
constexpr int32_t kModeQueryTimeoutMs = 5000;
constexpr size_t kModeReplyCapacity = 64;
// The mark and version texts are kept to this length.
constexpr size_t kIdentityLength = 29;

const char* OpenResultCause(UsbOpenResult result) {
    switch (result) {
    case UsbOpenResult::Opened: return "opened";
    case UsbOpenResult::NotFound: return "not found";
    case UsbOpenResult::AccessDenied: return "permission denied";
    case UsbOpenResult::Busy: return "claimed by another program";
    case UsbOpenResult::Gone: return "left the bus while being opened";
    case UsbOpenResult::NoEndpoints: return "no interrupt endpoints of the controller's form";
    case UsbOpenResult::BadReportSize: return "unreadable report size";
    case UsbOpenResult::StillMonitoring: return "the threads of a lost device still run";
    case UsbOpenResult::Failed: return "USB error";
    }
    return "unknown";
}

} // namespace

UsbOpenResult CDeviceMgr::GetLastOpenRefusal(uint32_t* vidPid) const {
    if (vidPid) *vidPid = m_lastRefusedVidPid.load();
    return m_lastOpenRefusal.load();
}

void CDeviceMgr::NoteOpenRefusal(UsbOpenResult result, uint16_t vendorId, uint16_t productId) {
    m_lastRefusedVidPid = uint32_t(vendorId) | uint32_t(productId) << 16;
    m_lastOpenRefusal = result;
    if (result == UsbOpenResult::AccessDenied) {
        LogPrintfA("Device %04X:%04X cannot be opened: permission denied on its device node. Install the rules file "
                   "%s into /etc/udev/rules.d (the package puts it into lib/udev/rules.d), run "
                   "'udevadm control --reload' and 'udevadm trigger' as root, then plug the device in again.",
                   vendorId, productId, KORVANE_UDEV_RULES_NAME);
    } else {
        LogPrintfA("Device %04X:%04X cannot be opened: %s", vendorId, productId, OpenResultCause(result));
    }
}

void CDeviceMgr::StopArrival() {
    SetEvent(m_hStopArrival);
    m_pDetectorWnd->Shutdown();
}

bool CDeviceMgr::ArrivalPause(DWORD milliseconds) {
    return WaitForSingleObject(m_hStopArrival, milliseconds) != WAIT_OBJECT_0;
}

void CDeviceMgr::OnDeviceChangeHandler(UINT event, void* notification) {
    CScopeLog trace("CDeviceMgr::OnDeviceChangeHandler");
    const char* eventName = DeviceEventName(event);
    if (*eventName) LogPrintfA("%s", eventName);
    else LogPrintfA("event(0x%08X)", event);
    if (event < DBT_DEVICEARRIVAL || event > DBT_CUSTOMEVENT) return;
    if (!notification) return;
    auto* header = static_cast<PDEV_BROADCAST_HDR>(notification);

    const char* typeName = DeviceHeaderTypeName(header->dbch_devicetype);
    if (*typeName) LogPrintfA("%s", typeName);
    else LogPrintfA("devicetype(0x%08X)", header->dbch_devicetype);
    if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return;

    auto* deviceInterface = reinterpret_cast<PDEV_BROADCAST_DEVICEINTERFACE_W>(header);
    const GUID& guid = deviceInterface->dbcc_classguid;
    uint64_t tail = 0;
    std::memcpy(&tail, guid.Data4, sizeof tail);
    LogPrintfA("pDevInf->dbcc_name(%s), {%8X-%4X-%4X-%016I64x}", UnicodeToAnsi(deviceInterface->dbcc_name).c_str(),
               guid.Data1, guid.Data2, guid.Data3, tail);

    if (!IsMatchDevice(deviceInterface->dbcc_name)) return;
    const MatchedDevice matched = GetMatchDevice();

    if (event == DBT_DEVICEARRIVAL) {
        if (!ArrivalPause(kArrivalSettleMs)) return;
        FindDevice(matched);
        OnUpgradeDeviceArrival();
    } else if (event == DBT_DEVICEREMOVECOMPLETE) {
        ResetConnect();
        if (!UpgradeWaitsForDevice())
            SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(static_cast<IDevice*>(this)));
    }
}

void CDeviceMgr::ResetConnect() {
    CScopeLog trace("CDeviceMgr::ResetConnect");
    m_usbMonitor.RemoveAllRecvCallback();
    // Ends both threads and closes the device with its handle, endpoints, interface and open flag.
    m_usbMonitor.StopMonitoring();
    std::shared_ptr<IDevice> released;
    {
        std::lock_guard<std::mutex> guard(m_deviceLock);
        released.swap(m_pDevice);
    }
}

bool CDeviceMgr::IsMatchDevice(const wchar_t* deviceName) {
    CScopeLog trace("CDeviceMgr::IsMatchDevice");
    if (!deviceName) return false;
    LogPrintfW(L"pDeviceName(%s)", deviceName);
    if (CurrentDevice()) {
        const std::wstring path = DevicePath();
        return !path.empty() && std::wcsstr(deviceName, path.c_str()) != nullptr;
    }

    CScopeLog vidPidTrace("CDeviceMgr::GetDeviceVidPid");
    uint16_t vendorId = 0, productId = 0;
    if (!ParseUsbDeviceName(deviceName, vendorId, productId)) return false;
    LogPrintfA("nVid(%d - 0x%08X), nPid(%d - 0x%08X)", vendorId, vendorId, productId, productId);
    MatchedDevice matched;
    SetMatchDevice(matched);
    const UsbIdRow* row = FindUsbId(vendorId, productId);
    if (!row || row->kind == UsbKind::StartupOnly) return false;
    // The ids first: the identification names the device when its disk cannot be opened.
    matched.m_nVidPid = uint32_t(vendorId) | uint32_t(productId) << 16;
    SetMatchDevice(matched);
    matched.m_nType = row->kind == UsbKind::UpgradeDisk ? IdentifyDevice() : row->type;
    SetMatchDevice(matched);
    SetDevicePath(std::wstring(deviceName).substr(0, MAX_PATH - 1));
    return true;
}

bool CDeviceMgr::FindDevice() {
    CScopeLog trace("CDeviceMgr::FindDevice");
    std::vector<UsbIdPair> present = StartupSearchPairs();
    if (!m_usbMonitor.DetectDevice(present) || present.empty()) return false;

    const auto [vendorId, productId] = present.front();
    const UsbIdRow* row = FindUsbId(vendorId, productId);
    if (!row || row->kind == UsbKind::StartupOnly) return false;
    MatchedDevice matched = GetMatchDevice();
    matched.m_nVidPid = uint32_t(vendorId) | uint32_t(productId) << 16;
    SetMatchDevice(matched);
    const int32_t type = row->kind == UsbKind::UpgradeDisk ? IdentifyDevice() : row->type;
    if (type == -1) return false;
    matched.m_nType = type;
    SetMatchDevice(matched);
    if (vendorId == 0 || productId == 0) {
        LogPrintfA("GetMatchDevice() return NULL");
        return false;
    }
    SetDevicePath(platform::win32::FormatW(L"#VID_%04X&PID_%04X#", unsigned(vendorId), unsigned(productId)));
    return FindDevice(matched);
}

bool CDeviceMgr::FindDevice(const MatchedDevice& device) {
    CScopeLog trace("CDeviceMgr::FindDevice");
    LogPrintfA("pDevice(0x%08X)", &device);
    if (CurrentDevice()) {
        LogPrintfA("m_pDevice is not null");
        return true;
    }
    {
        CScopeLog connectedTrace("CDeviceMgr::IsDeviceConnected");
        if (m_usbMonitor.IsConnected()) {
            LogPrintfA("IsDeviceConnected return true");
            return true;
        }
    }
    const auto vendorId = uint16_t(device.m_nVidPid & 0xFFFF);
    const auto productId = uint16_t(device.m_nVidPid >> 16);

    if (device.m_nType == DT_VORBO_SERIES) {
        std::vector<UsbIdPair> wanted = {{vendorId, productId}};
        if (!m_usbMonitor.DetectDevice(wanted)) return false;
        if (!m_usbMonitor.OpenDevice(vendorId, productId)) {
            NoteOpenRefusal(m_usbMonitor.GetOpenResult(), vendorId, productId);
            return false;
        }
        m_lastOpenRefusal = UsbOpenResult::Opened;
        m_usbMonitor.StartMonitoring();
        m_nVexoType = IsDevice();
        if (m_nVexoType == VEXO_DEVICE_UNK) {
            m_usbMonitor.StopMonitoring();
            return false;
        }
        LogPrintfW(L"Controller %04X:%04X connected: model %d, mark %s, version %s", unsigned(vendorId),
                   unsigned(productId), m_nVexoType, GetDeviceMark(), GetDeviceVersion());
        if (WaitForSingleObject(m_hStopArrival, 0) != WAIT_OBJECT_0)
            SendMessageW(m_hWnd, WM_PLUGDEVICE, WPARAM(m_nVexoType), reinterpret_cast<LPARAM>(static_cast<IDevice*>(this)));
        return true;
    }

    std::shared_ptr<IDevice> built = device_factory::BuildUDiskDevice(device.m_nType, static_cast<IUpgradeLauncher*>(this), m_hWnd, m_pCmdHelper);
    {
        std::lock_guard<std::mutex> guard(m_deviceLock);
        m_pDevice = built;
    }
    LogPrintfW(L"Device %04X:%04X of type %d: %s", unsigned(vendorId), unsigned(productId), device.m_nType,
               built ? built->GetDeviceName() : L"no device object");
    if (TypeAnnouncedOnArrival(device.m_nType) && WaitForSingleObject(m_hStopArrival, 0) != WAIT_OBJECT_0)
        SendMessageW(m_hWnd, WM_PLUGDEVICE, WPARAM(m_nVexoType), reinterpret_cast<LPARAM>(static_cast<IDevice*>(this)));
    return true;
}

template <typename Parser> bool CDeviceMgr::QueryMode(std::vector<uint8_t>& reply, std::string& mark) {
    Parser parser;
    if (!parser.Encode()) return false;
    const std::span<const uint8_t> request = parser.GetRequest();
    int32_t keyCount = 0;
    const uint8_t* keyBytes = parser.GetCmdRespKeyBytes(keyCount);
    uint8_t buffer[kModeReplyCapacity] = {};
    uint16_t replySize = 0;
    uint8_t errorCode = 1;
    m_pCmdHelper->SendRecvCmdKeyword(request.data(), uint16_t(request.size()), keyBytes, keyCount, buffer,
                                     sizeof buffer, replySize, errorCode, kModeQueryTimeoutMs);
    if (errorCode != 0 || !parser.Decode(std::vector<uint8_t>(buffer, buffer + replySize))) return false;
    const std::span<const uint8_t> decoded = parser.GetReply();
    reply.assign(decoded.begin(), decoded.end());
    mark = parser.GetMark();
    return true;
}

int32_t CDeviceMgr::IsDevice() {
    CScopeLog trace("CDeviceMgr::IsDevice");
    const std::wstring iniPath = SkinIniPath();
    LogPrintfW(L"ini file: %s", iniPath);
    const int32_t edition = ReadEdition(iniPath);

    std::vector<uint8_t> reply;
    std::string mark;
    bool longForm = false;
    bool answered = false;
    for (int attempt = 0; attempt < kModeQueryAttempts && !answered; ++attempt) {
        if (!ArrivalPause(kModeQueryPauseMs)) return VEXO_DEVICE_UNK;
        if (QueryMode<CParserGetMode>(reply, mark) && ModeReplyAccepted(reply)) {
            answered = true;
            break;
        }
        if (!ArrivalPause(kModeQueryPauseMs)) return VEXO_DEVICE_UNK;
        if (QueryMode<CParserGetMode2>(reply, mark) && ModeReply2Accepted(reply)) {
            answered = true;
            longForm = true;
        }
    }
    if (!answered) return VEXO_DEVICE_UNK;

    const std::wstring wideMark = AnsiToUnicode(mark).substr(0, kIdentityLength);
    LogPrintfA("mark(%s)", mark.c_str());
    const ModelRow* row = FindModelByMark(edition, wideMark);
    const int32_t model = row ? row->model : VEXO_DEVICE_UNK;
    const std::wstring version =
        (longForm ? ModeReply2Version(reply) : ModeReplyVersion(model, reply)).substr(0, kIdentityLength);
    // The texts before the device: whoever finds the device finds its texts.
    SetIdentity(wideMark, version);
    LogPrintfW(L"m_devVer(%s)", version.c_str());
    if (row) {
        std::shared_ptr<CDeviceVorbo> built =
            device_factory::BuildControllerModel(model, static_cast<IUpgradeLauncher*>(this), m_hWnd, m_pCmdHelper);
        {
            std::lock_guard<std::mutex> guard(m_deviceLock);
            m_pDevice = built;
        }
        // The callbacks hold the object weakly: a report arriving while it is being released finds it
        // gone and is dropped.
        std::weak_ptr<CDeviceVorbo> weak = built;
        auto bind = [weak](bool (CDeviceVorbo::*callback)(const uint8_t*, int32_t)) -> RecvCallback {
            return [weak, callback](const uint8_t* data, int32_t size) {
                std::shared_ptr<CDeviceVorbo> device = weak.lock();
                return device ? ((*device).*callback)(data, size) : false;
            };
        };
        const std::wstring owner = row->callbackOwner;
        m_usbMonitor.RegisterRecvCallback(owner + L"::OnGamepadKey", bind(&CDeviceVorbo::OnGamepadKey));
        m_usbMonitor.RegisterRecvCallback(owner + L"::OnKeydownReport", bind(&CDeviceVorbo::OnKeydownReport));
        m_usbMonitor.RegisterRecvCallback(owner + L"::OnStartScreenRecord", bind(&CDeviceVorbo::OnStartScreenRecord));
        m_usbMonitor.RegisterRecvCallback(owner + L"::OnReceiveDataFromDevice",
                                          bind(&CDeviceVorbo::OnReceiveDataFromDevice));
    }
    return model;
}

MatchedDevice CDeviceMgr::GetMatchDevice() const {
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_matchedDevice;
}

void CDeviceMgr::SetMatchDevice(const MatchedDevice& device) {
    std::lock_guard<std::mutex> guard(m_deviceLock);
    m_matchedDevice = device;
}

void CDeviceMgr::SetIdentity(const std::wstring& mark, const std::wstring& version) {
    std::lock_guard<std::mutex> guard(m_deviceLock);
    m_mark = mark;
    m_version = version;
}

std::wstring CDeviceMgr::DevicePath() const {
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_devicePath;
}

void CDeviceMgr::SetDevicePath(const std::wstring& path) {
    std::lock_guard<std::mutex> guard(m_deviceLock);
    m_devicePath = path;
}
