// libWevrin loaded by its full path: its two entry points by ordinal, and an object used through INet.
#include <gtest/gtest.h>

#include <cstring>

#include "INet.h"
#include "ProgramFolder.h"

namespace {

class WevrinLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded once and kept to the end of the process: memory the library keeps for its life would
        // look lost to the leak checker once the library is gone.
        static HMODULE module = LoadLibraryA(WEVRIN_LIBRARY);
        m_module = module;
        ASSERT_NE(m_module, nullptr) << GetLastError();
        m_create = reinterpret_cast<PFN_CreateWevrin>(GetProcAddress(m_module, reinterpret_cast<LPCSTR>(1)));
        m_destroy =
            reinterpret_cast<PFN_DestroyWevrin>(GetProcAddress(m_module, reinterpret_cast<LPCSTR>(2)));
        ASSERT_NE(m_create, nullptr);
        ASSERT_NE(m_destroy, nullptr);
    }

    HMODULE m_module = nullptr;
    PFN_CreateWevrin m_create = nullptr;
    PFN_DestroyWevrin m_destroy = nullptr;
};

} // namespace

TEST_F(WevrinLibraryTest, ExportsOnlyTwoOrdinalsAndNoNames) {
    EXPECT_EQ(GetProcAddress(m_module, "CreateWevrin"), nullptr);
    EXPECT_EQ(GetProcAddress(m_module, "DestroyWevrin"), nullptr);
    EXPECT_EQ(GetProcAddress(m_module, reinterpret_cast<LPCSTR>(3)), nullptr);
}

TEST_F(WevrinLibraryTest, CreatesAndDestroysObjectsUsedThroughTheInterface) {
    m_destroy(nullptr);
    INet* unused = m_create(nullptr);
    ASSERT_NE(unused, nullptr);
    m_destroy(unused); // nothing was listed: nothing to free

    INet* net = m_create(reinterpret_cast<HWND>(0x1234));
    ASSERT_NE(net, nullptr);
    const char* mac = net->GetAdapterMac();
    ASSERT_NE(mac, nullptr);
    EXPECT_TRUE(std::strlen(mac) == 0 || std::strlen(mac) == 12) << mac;
    EXPECT_EQ(net->GetAdapterMac(), mac) << "the address is read once and kept";
    net->IsNetworkConnected();
    m_destroy(net);
}
