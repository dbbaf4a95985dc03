#include "upgrade/VendorLibrary.h"

namespace {

template <typename F> bool Bind(HMODULE module, F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

CVendorLibrary::LoadResult CVendorLibrary::Load(const wchar_t* path) {
    Free();
    m_module = path ? LoadLibraryW(path) : nullptr;
    if (!m_module) return LoadResult::NoLibrary;
    const bool bound = Bind(m_module, loadUfwData, "JL_loadUfwData") & Bind(m_module, getUfwCrc, "JL_getUfwCrc") &
                       Bind(m_module, getUfwPidVid, "JL_getUfwPidVid") &
                       Bind(m_module, upgradeDevice, "JL_upgradeDevice") &
                       Bind(m_module, queryDevicePidVid, "JL_queryDevicePidVid");
    if (!bound) {
        Free();
        return LoadResult::NoFunction;
    }
    return LoadResult::Loaded;
}

void CVendorLibrary::Free() {
    if (m_module) FreeLibrary(m_module);
    m_module = nullptr;
    loadUfwData = nullptr;
    getUfwCrc = nullptr;
    getUfwPidVid = nullptr;
    upgradeDevice = nullptr;
    queryDevicePidVid = nullptr;
}
