#include "DllKernel32.h"

namespace {

template <typename F> F Bind(HMODULE module, const char* name, const char* field, std::wstring* error) {
    FARPROC address = GetProcAddress(module, name);
    if (!address && error)
        *error = platform::win32::FormatW(L"CDllKernel32::InitDataDll : GetProcAddress(%S) failed! Error Code = %d",
                                          field, static_cast<int>(GetLastError()));
    return reinterpret_cast<F>(address);
}

} // namespace

CDllKernel32::CDllKernel32()
    : m_hDll(nullptr), m_pfn_GetNativeSystemInfo(nullptr), m_pfn_Wow64DisableWow64FsRedirection(nullptr),
      m_pfn_Wow64RevertWow64FsRedirection(nullptr) {}

CDllKernel32::~CDllKernel32() { FreeDll(); }

bool CDllKernel32::InitDataDll(std::wstring* pstrError) {
    if (!m_hDll) m_hDll = LoadLibraryW(L"kernel32.dll");
    if (!m_hDll) {
        if (pstrError)
            *pstrError = platform::win32::FormatW(L"CDllKernel32::InitDataDll : LoadLibrary failed! Error Code = %d",
                                                  static_cast<int>(GetLastError()));
        return false;
    }
    m_pfn_GetNativeSystemInfo =
        Bind<PFN_GetNativeSystemInfo>(m_hDll, "GetNativeSystemInfo", "m_pfn_GetNativeSystemInfo", pstrError);
    m_pfn_Wow64DisableWow64FsRedirection = Bind<PFN_Wow64DisableWow64FsRedirection>(
        m_hDll, "Wow64DisableWow64FsRedirection", "m_pfn_Wow64DisableWow64FsRedirection", pstrError);
    m_pfn_Wow64RevertWow64FsRedirection = Bind<PFN_Wow64RevertWow64FsRedirection>(
        m_hDll, "Wow64RevertWow64FsRedirection", "m_pfn_Wow64RevertWow64FsRedirection", pstrError);
    return true;
}

void CDllKernel32::FreeDll() {
    if (m_hDll) {
        FreeLibrary(m_hDll);
        m_hDll = nullptr;
    }
    m_pfn_GetNativeSystemInfo = nullptr;
    m_pfn_Wow64DisableWow64FsRedirection = nullptr;
    m_pfn_Wow64RevertWow64FsRedirection = nullptr;
}

bool CDllKernel32::GetNativeSystemInfo(LPSYSTEM_INFO pInfo) {
    if (!m_pfn_GetNativeSystemInfo || !pInfo) return false;
    m_pfn_GetNativeSystemInfo(pInfo);
    return true;
}

BOOL CDllKernel32::Wow64DisableWow64FsRedirection(PVOID* ppOldValue) {
    return m_pfn_Wow64DisableWow64FsRedirection ? m_pfn_Wow64DisableWow64FsRedirection(ppOldValue) : FALSE;
}

BOOL CDllKernel32::Wow64RevertWow64FsRedirection(PVOID pOldValue) {
    return m_pfn_Wow64RevertWow64FsRedirection ? m_pfn_Wow64RevertWow64FsRedirection(pOldValue) : FALSE;
}
