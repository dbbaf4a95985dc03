#pragma once
// libFenduro loaded by its full path with its six exports bound by name, beside simulated disks.
#include "DiskFixture.h"
#include "fenduro/Fenduro.h"

namespace fenduro_test {

using namespace storage_test;

class FenduroFixture : public DiskFixture {
protected:
    void SetUp() override {
        DiskFixture::SetUp();
        m_library = LoadLibraryW(platform::win32::Utf8ToWide(FENDURO_LIBRARY).c_str());
        ASSERT_NE(m_library, nullptr) << GetLastError();
        ASSERT_TRUE(Bind(GetDrvID, "fenduro_GetDrvID"));
        ASSERT_TRUE(Bind(OpenDevice, "fenduro_Open"));
        ASSERT_TRUE(Bind(OpenByDrv, "fenduro_OpenByDrv"));
        ASSERT_TRUE(Bind(GetInfo, "fenduro_GetInfo"));
        ASSERT_TRUE(Bind(Request, "fenduro_Request"));
        ASSERT_TRUE(Bind(CloseDevice, "fenduro_Close"));
    }
    void TearDown() override {
        for (HANDLE h : m_opened)
            CloseDevice(h);
        DiskFixture::TearDown();
        if (m_library) FreeLibrary(m_library);
    }

    template <typename F> bool Bind(F& function, const char* name) {
        function = reinterpret_cast<F>(GetProcAddress(m_library, name));
        return function != nullptr;
    }

    // Handles the test keeps open until its end.
    HANDLE Kept(HANDLE h) {
        if (h) m_opened.push_back(h);
        return h;
    }

    static std::wstring Root(wchar_t letter) { return std::wstring(1, letter) + L":\\"; }

    HMODULE m_library = nullptr;
    PFN_fenduro_GetDrvID GetDrvID = nullptr;
    PFN_fenduro_Open OpenDevice = nullptr;
    PFN_fenduro_OpenByDrv OpenByDrv = nullptr;
    PFN_fenduro_GetInfo GetInfo = nullptr;
    PFN_fenduro_Request Request = nullptr;
    PFN_fenduro_Close CloseDevice = nullptr;
    std::vector<HANDLE> m_opened;
};

} // namespace fenduro_test
