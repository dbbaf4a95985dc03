#include "models/DeviceVorbo.h"

#include "DeviceTypes.h"
#include "Log.h"
#include "transport/UsbCmdHelper.h"

CDeviceVorbo::CDeviceVorbo(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : m_hWnd(hWnd), m_pCmdHelper(std::move(helper)), m_pDeviceMgr(owner) {
    CScopeLog trace("CDeviceVorbo::CDeviceVorbo");
}

CDeviceVorbo::~CDeviceVorbo() {
    CScopeLog trace("CDeviceVorbo::~CDeviceVorbo");
    // The queued tasks send to the window; when the window's own thread destroys this object it must
    // go on handling those sends while it waits, or worker and thread would wait for each other.
    HANDLE drained = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (drained) {
        m_cmdDelegate.commit([drained] { SetEvent(drained); });
        // Sent messages run inside the wait, which then returns WAIT_OBJECT_0 + 1.
        DWORD woke;
        do
            woke = MsgWaitForMultipleObjectsEx(1, &drained, INFINITE, QS_SENDMESSAGE, 0);
        while (woke == WAIT_OBJECT_0 + 1);
        CloseHandle(drained);
    }
    // m_cmdDelegate's destructor then ends its worker.
}

int32_t CDeviceVorbo::GetDevType() {
    CScopeLog trace("CDeviceVorbo::GetDevType");
    LogPrintfA("return DT_VORBO_SERIES(%d)", int(DT_VORBO_SERIES));
    return DT_VORBO_SERIES;
}

int32_t CDeviceVorbo::GetVexoDevType() {
    CScopeLog trace("CDeviceVorbo::GetVexoDevType");
    LogPrintfA("return VEXO_DEVICE_UNK(%d)", int(VEXO_DEVICE_UNK));
    return VEXO_DEVICE_UNK;
}

const wchar_t* CDeviceVorbo::GetDeviceName() {
    CScopeLog trace("CDeviceVorbo::GetDeviceName");
    LogPrintfA("return Vorbo");
    return L"Vorbo";
}

const wchar_t* CDeviceVorbo::GetDeviceMark() {
    CScopeLog trace("CDeviceVorbo::GetDeviceMark");
    LogPrintfA("return VQ-Vorbo");
    return L"VQ-Vorbo";
}

const wchar_t* CDeviceVorbo::GetDeviceVersion() {
    CScopeLog trace("CDeviceVorbo::GetDeviceVersion");
    return L"";
}

const wchar_t* CDeviceVorbo::GetDeviceInfo() {
    CScopeLog trace("CDeviceVorbo::GetDeviceInfo");
    return L"";
}

bool CDeviceVorbo::SetDeviceInfo(uint32_t) {
    CScopeLog trace("CDeviceVorbo::SetDeviceInfo");
    return false;
}

void CDeviceVorbo::EnableSendKeyMsg(bool enable) {
    CScopeLog trace("CDeviceVorbo::EnableSendKeyMsg");
    m_bEnableSendKeyMsg = enable;
}

int32_t CDeviceVorbo::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceVorbo::GetMacroTriggerKeyNum");
    return 2;
}

bool CDeviceVorbo::SetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t) {
    CScopeLog trace("CDeviceVorbo::SetUsbSwitchStatus_SynchronizationReceiveResponse");
    return true;
}
