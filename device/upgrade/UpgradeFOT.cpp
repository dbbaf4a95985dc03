#include "upgrade/UpgradeFOT.h"

#include <algorithm>
#include <cstring>

#include "Log.h"
#include "StaticPubFunc.h"
#include "upgrade/UpgradeErrors.h"

namespace {

const char kIdentity[] = "Gamepad Updater         1.00";
const wchar_t kLibrary[] = L"libFenduro.so";

std::wstring DriveRoot(wchar_t letter) { return std::wstring(1, letter) + L":\\"; }

template <typename F> bool Bind(HMODULE module, F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

CUpgradeFOT::CUpgradeFOT(HWND hWnd, IUpgradeStepOwner* owner) : CUpgradeThread(hWnd, owner) {}

CUpgradeFOT::~CUpgradeFOT() {
    Join();
    FreeUpgradeDLL();
}

bool CUpgradeFOT::LoadUpgradeDLL() {
    static const char kWhere[] = "CUpgradeFOT::LoadUpgradeDLL";
    CScopeLog trace(kWhere);
    FreeUpgradeDLL();
    m_hDll = LoadLibraryW((GetExeDir() + kLibrary).c_str());
    if (!m_hDll) {
        ReportFailure(kWhere, __LINE__, UPGRADE_ERR_LOAD_LIBRARY);
        return false;
    }
    const bool bound = Bind(m_hDll, fenduro_OpenByDrv, "fenduro_OpenByDrv") &
                       Bind(m_hDll, fenduro_Close, "fenduro_Close") &
                       Bind(m_hDll, fenduro_GetInfo, "fenduro_GetInfo") &
                       Bind(m_hDll, fenduro_Request, "fenduro_Request");
    if (!bound) {
        ReportFailure(kWhere, __LINE__, UPGRADE_ERR_MISSING_FUNCTION);
        FreeUpgradeDLL();
        return false;
    }
    return true;
}

void CUpgradeFOT::FreeUpgradeDLL() {
    if (m_hDll) FreeLibrary(m_hDll);
    m_hDll = nullptr;
    fenduro_OpenByDrv = nullptr;
    fenduro_Close = nullptr;
    fenduro_GetInfo = nullptr;
    fenduro_Request = nullptr;
}

uint8_t CUpgradeFOT::GetUpgradeDisk() {
    CScopeLog trace("CUpgradeFOT::GetUpgradeDisk");
    if (!m_hDll) return kNoDisk;
    const DWORD drives = GetLogicalDrives();
    for (uint8_t index = 0; index < 26; ++index) {
        if (!(drives & (1u << index))) continue;
        const std::wstring root = DriveRoot(wchar_t(L'A' + index));
        if (GetDriveTypeW(root.c_str()) != DRIVE_REMOVABLE) continue;
        HANDLE device = fenduro_OpenByDrv(root.c_str());
        if (!device) continue;
        wchar_t identity[200] = {};
        const bool known = fenduro_GetInfo(device, identity);
        fenduro_Close(device);
        if (!known) continue;
        std::string narrow;
        for (size_t i = 0; i < 50 && identity[i]; ++i)
            narrow += char(identity[i]);
        if (narrow == kIdentity) {
            LogPrintfA("curDevice(%d - %c)", int(index), char('A' + index));
            return index;
        }
    }
    return kNoDisk;
}

bool CUpgradeFOT::PrepareForUpgrade(bool& libraryFailed) {
    CScopeLog trace("CUpgradeFOT::PrepareForUpgrade");
    libraryFailed = !LoadUpgradeDLL();
    if (libraryFailed) return false;
    m_nDisk = GetUpgradeDisk();
    if (m_nDisk == kNoDisk) {
        FreeUpgradeDLL();
        return false;
    }
    return true;
}

void CUpgradeFOT::LoopProcess() {
    static const char kWhere[] = "CUpgradeFOT::LoopProcess";
    LogPrintfW(L"固件升级FOT文件线程");
    LogPrintfA("Upgrade FOT file to device thread");
    if (m_bSkip) {
        SetStatus(L"跳过fot升级\n");
        SendProgress(100);
        if (m_pMgr) m_pMgr->ReadyForNextUpgradeStep();
        return;
    }
    LogPrintfW(L"开始升级fot...\n");
    LogPrintfW(L"m_file->strFilePath(%s)", m_file ? m_file->strFilePath : L"");

    std::vector<uint8_t> data;
    uint32_t error = 0;
    HANDLE device = nullptr;
    if (!ReadStepFile(data, error)) {
        ReportFailure(kWhere, __LINE__, error);
    } else if (!m_hDll) {
        ReportFailure(kWhere, __LINE__, UPGRADE_ERR_LOAD_LIBRARY);
    } else if (m_nDisk == kNoDisk || !(device = fenduro_OpenByDrv(DriveRoot(wchar_t(L'A' + m_nDisk)).c_str()))) {
        SetStatus(L"Open upgrade device fail!\n");
        ReportFailure(kWhere, __LINE__, UPGRADE_ERR_OPEN_DISK);
    } else {
        const size_t size = data.size();
        auto percent = [size](size_t written) { return size ? int((written * 100) / size) : 100; };
        const BYTE command[10] = {0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        BYTE block[kBlock] = {};
        size_t written = 0;
        // A close of the program ends the write between blocks, as a refused write would.
        while (written < size && !m_bExit) {
            SendProgress(percent(written));
            const size_t length = std::min(kBlock, size - written);
            std::memcpy(block, data.data() + written, length);
            // A refused write ends the step: the disk does not hold the file.
            const bool sent = fenduro_Request(device, SCSI_IOCTL_DATA_OUT, command, int(sizeof command), block,
                                              DWORD(length));
            std::memset(block, 0, sizeof block);
            if (!sent) break;
            written += length;
        }
        SendProgress(percent(written));
        fenduro_Close(device);
        if (written == size) {
            SetStatus(L"升级fot成功\n");
            FreeUpgradeDLL();
            if (m_pMgr) m_pMgr->ReadyForNextUpgradeStep();
            return;
        }
        SetStatus(platform::win32::FormatW(L"升级fot:Write Data Failed! [%d/%d]\n", int(written), int(size)));
        ReportFailure(kWhere, __LINE__, UPGRADE_ERR_FOT_SHORT_WRITE);
    }
    FreeUpgradeDLL();
}
