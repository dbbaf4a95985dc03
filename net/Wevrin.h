#pragma once
// The network object behind INet. One object serves one thread at a time: the arrays, lists and texts
// it hands out are replaced by the next call of the same operation, and freed with the object.
#include <memory>
#include <string>

#include "INet.h"

class CWevrin : public INet {
public:
    explicit CWevrin(HWND hWnd) : m_hWnd(hWnd) {}
    ~CWevrin() override = default;
    CWevrin(const CWevrin&) = delete;
    CWevrin& operator=(const CWevrin&) = delete;

    bool GetFirmwareList(const wchar_t* strDevName, const wchar_t* strVerNum, stNetFirmwareInfo** ppInfos,
                         unsigned int* pCount) override;
    bool GetHttpFileInfo(const std::string& strUrl, const char** szMD5,
                         unsigned long long* ullFileSize) override;
    bool HttpDownload(HWND hMsgWnd, const std::string& strUrl, const std::string& strSaveDir, int nFileIndex,
                      wchar_t* chFileName, int nBufSize) override;
    bool IsNetworkConnected() override;
    bool GetUpgradeFiles(const wchar_t* strDevName, const wchar_t* strVerNum, stNetUpgradeFile** ppFiles,
                         int* pCount) override;

    const char* GetAdapterMac() override;
    bool RegisterDeivice(const stNetRegisterParam* pParam) override;
    bool UserLogin(stNetLoginParam* pParam) override;
    bool GetIpInfo(stNetIpInfo* pInfo) override;

    bool ImportBaseProfile(const stNetImportParam* pParam, stNetSharedConfig* pConfig) override;
    bool ShareBaseProfile(const stNetSharedConfig* pConfig, const char** ppShareCode) override;
    bool QueryConfigList(const stNetConfigListParam* pParam, stNetConfigList** ppList) override;
    bool AddBaseProfile(const stNetAddConfigParam* pParam, int64_t* pId) override;
    bool ChangeBaseProfile(int64_t id, const std::string& strConfigJson) override;
    bool RenameBaseProfile(int64_t id, const std::string& strName) override;
    bool DeleteBaseProfile(int64_t id) override;
    bool ImportBaseProfileInfo(const stNetImportParam* pParam, stNetSharedConfig* pConfig) override;
    bool ShareBaseProfileEx(const stNetSharedConfig* pConfig, const char** ppShareCode) override;

    bool QueryMacroList(const stNetMacroListParam* pParam, stNetMacroList** ppList) override;
    bool AddMacro(const stNetAddMacroParam* pParam, int64_t* pId) override;
    bool ChangeMacro(const stNetChangeMacroParam* pParam) override;
    bool DeleteMacro(int64_t id) override;

    HWND GetWindow() const { return m_hWnd; }

private:
    bool Import(const char* pszOperation, const stNetImportParam* pParam, stNetSharedConfig* pConfig,
                std::string& configText, bool bReadChecks);

    HWND m_hWnd;
    std::unique_ptr<stNetFirmwareInfo[]> m_pFirmwareInfos;
    std::unique_ptr<stNetUpgradeFile[]> m_pUpgradeFiles;
    std::string m_strMd5;
    std::string m_strImportedConfig;
    std::string m_strImportedConfigInfo;
    std::string m_strShareCode;
    std::unique_ptr<stNetConfigList> m_pConfigList;
    std::unique_ptr<stNetMacroList> m_pMacroList;
};

// True when the file's MD5 as 32 upper-case hexadecimal digits is the expected text (case matters). A
// download checks the digest of its bytes as they arrive instead of reading the file back.
bool CheckFileMD5(const std::string& strPath, const std::string& strExpected);
