#include "profile/ProfileAdaptor.h"

#include "Log.h"
#include "core/CallOnce.h"

namespace {

stOnceFlag g_adaptorOnce{};
CProfileAdaptor* g_pAdaptor = nullptr;

void InitAdaptor() {
    static CProfileAdaptor s_adaptor;
    __atomic_store_n(&g_pAdaptor, &s_adaptor, __ATOMIC_RELEASE);
}

} // namespace

CProfileAdaptor* CProfileAdaptor::GetInstance() {
    CallOnce(g_adaptorOnce, &InitAdaptor);
    CProfileAdaptor* pAdaptor = __atomic_load_n(&g_pAdaptor, __ATOMIC_ACQUIRE);
    if (!pAdaptor) {
        // No event could be made for the guard: the static's own initialisation guard still builds
        // the adaptor exactly once.
        InitAdaptor();
        pAdaptor = __atomic_load_n(&g_pAdaptor, __ATOMIC_ACQUIRE);
    }
    return pAdaptor;
}

CProfileAdaptor::CProfileAdaptor() {
    CScopeLog trace("CProfileAdaptor::CProfileAdaptor");
}

CProfileAdaptor::~CProfileAdaptor() {
    CScopeLog trace("CProfileAdaptor::~CProfileAdaptor");
    // Only the process-wide adaptor owns the guard's event; other adaptors leave it alone.
    if (__atomic_load_n(&g_pAdaptor, __ATOMIC_ACQUIRE) == this) ReleaseOnceEvent(g_adaptorOnce);
}

void CProfileAdaptor::SetGlobalParam(stGlobalParam* params) {
    CScopeLog trace("CProfileAdaptor::SetGlobalParam");
    m_pParams = params;
}
