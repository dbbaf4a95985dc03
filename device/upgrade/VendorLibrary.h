#pragma once
// The chip vendor's upgrade library with the five functions its callers bind, loaded by full path: the
// identification of an upgrade disk and the UFW step each hold one for a pass or a step.
#include <cstdint>

#include <windows.h>

#include "vendorupgrade/JLUpgrade.h"

class CVendorLibrary {
public:
    enum class LoadResult { Loaded, NoLibrary, NoFunction };

    CVendorLibrary() = default;
    ~CVendorLibrary() { Free(); }
    CVendorLibrary(const CVendorLibrary&) = delete;
    CVendorLibrary& operator=(const CVendorLibrary&) = delete;

    // Frees what was loaded, then loads the file and binds every function; on failure nothing stays
    // loaded.
    LoadResult Load(const wchar_t* path);
    void Free();
    bool IsLoaded() const { return m_module != nullptr; }

    PFN_JL_loadUfwData loadUfwData = nullptr;
    PFN_JL_getUfwCrc getUfwCrc = nullptr;
    PFN_JL_getUfwPidVid getUfwPidVid = nullptr;
    PFN_JL_upgradeDevice upgradeDevice = nullptr;
    PFN_JL_queryDevicePidVid queryDevicePidVid = nullptr;

private:
    HMODULE m_module = nullptr;
};
