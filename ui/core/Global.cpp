#include "core/Global.h"

#include "Log.h"
#include "core/CallOnce.h"

namespace {

stOnceFlag g_globalOnce{};
CGlobal* g_pGlobal = nullptr;

} // namespace

void CGlobal::InitInstance() {
    static CGlobal s_global;
    __atomic_store_n(&g_pGlobal, &s_global, __ATOMIC_RELEASE);
}

CGlobal* CGlobal::GetInstance() {
    CallOnce(g_globalOnce, &CGlobal::InitInstance);
    CGlobal* pGlobal = __atomic_load_n(&g_pGlobal, __ATOMIC_ACQUIRE);
    if (!pGlobal) {
        // No event could be made for the guard: the static's own initialisation guard still builds
        // the object exactly once.
        InitInstance();
        pGlobal = __atomic_load_n(&g_pGlobal, __ATOMIC_ACQUIRE);
    }
    return pGlobal;
}

CGlobal::~CGlobal() {
    ReleaseOnceEvent(g_globalOnce);
}

void CGlobal::ResetDeviceState() {
    for (wchar_t& c : m_gParam.sDeviceVer)
        c = L'\0';
    m_bWireless = false;
    m_nConnectionMode = kXInputConnectionMode;
    // The next controller's macro area is its own: nothing is sized by this one's.
    m_iboard_len = m_ipa_len = m_idef_len = 0;
}

const wchar_t* CGlobal::GetDeviceVer() {
    CScopeLog trace("CGlobal::GetDeviceVer");
    LogPrintfW(L"m_gParam.sDeviceVer(%s)", m_gParam.sDeviceVer);
    return m_gParam.sDeviceVer;
}

bool CGlobal::IsSupportPressKeyCmd() {
    CScopeLog trace("CGlobal::IsSupportPressKeyCmd");
    LogPrintfA("bSupport(%s)", m_bSupportPressKeyCmd ? "true" : "false");
    return m_bSupportPressKeyCmd;
}

void CGlobal::SetProfileSize(int iboard_len, int ipa_len, int idef_len) {
    CScopeLog trace("CGlobal::SetProfileSize");
    LogPrintfA("%s (%d) : iboard_len(%d), ipa_len(%d), idef_len(%d)", "CGlobal::SetProfileSize", __LINE__,
               iboard_len, ipa_len, idef_len);
    m_iboard_len = iboard_len;
    m_ipa_len = ipa_len;
    m_idef_len = idef_len;
}

void CGlobal::GetProfileSize(int* iboard_len, int* ipa_len, int* idef_len) const {
    if (iboard_len) *iboard_len = m_iboard_len;
    if (ipa_len) *ipa_len = m_ipa_len;
    if (idef_len) *idef_len = m_idef_len;
}
