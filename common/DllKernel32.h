#pragma once
// The kernel library's functions for inspecting the native system and switching off the 32-bit
// file-system redirection, bound at run time. A system without them (this one has no 32-bit
// redirection) leaves them null: the calls then do nothing and report failure.
#include <string>

#include <windows.h>

class CDllKernel32 {
public:
    typedef void(WINAPI* PFN_GetNativeSystemInfo)(LPSYSTEM_INFO);
    typedef BOOL(WINAPI* PFN_Wow64DisableWow64FsRedirection)(PVOID*);
    typedef BOOL(WINAPI* PFN_Wow64RevertWow64FsRedirection)(PVOID);

    CDllKernel32();
    ~CDllKernel32();
    CDllKernel32(const CDllKernel32&) = delete;
    CDllKernel32& operator=(const CDllKernel32&) = delete;

    // Loads the library and looks the three functions up; true once the library is loaded, also when
    // functions are missing. The error text (when given) tells the last failure.
    bool InitDataDll(std::wstring* pstrError = nullptr);
    bool Load(std::wstring* pstrError = nullptr) { return InitDataDll(pstrError); }
    void FreeDll();

    bool GetNativeSystemInfo(LPSYSTEM_INFO pInfo);
    BOOL Wow64DisableWow64FsRedirection(PVOID* ppOldValue);
    BOOL Wow64RevertWow64FsRedirection(PVOID pOldValue);

private:
    HMODULE m_hDll;
    PFN_GetNativeSystemInfo m_pfn_GetNativeSystemInfo;
    PFN_Wow64DisableWow64FsRedirection m_pfn_Wow64DisableWow64FsRedirection;
    PFN_Wow64RevertWow64FsRedirection m_pfn_Wow64RevertWow64FsRedirection;
};
