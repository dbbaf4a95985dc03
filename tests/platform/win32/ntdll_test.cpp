// The "ntdll" pseudo-module: privilege adjustment and termination by handle.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

using NTSTATUS = LONG;
using RtlAdjustPrivilegeFn = NTSTATUS (*)(ULONG, unsigned char, unsigned char, unsigned char*);
using NtTerminateProcessFn = NTSTATUS (*)(HANDLE, NTSTATUS);

constexpr NTSTATUS kSuccess = 0;
constexpr NTSTATUS kInvalidHandle = static_cast<NTSTATUS>(0xC0000008u);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000Du);
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022u);
constexpr NTSTATUS kNoSuchPrivilege = static_cast<NTSTATUS>(0xC0000060u);

class NtdllTest : public testing::Test {
protected:
    void SetUp() override {
        ntdll = LoadLibraryA("ntdll");
        ASSERT_NE(ntdll, nullptr);
        adjust = reinterpret_cast<RtlAdjustPrivilegeFn>(GetProcAddress(ntdll, "RtlAdjustPrivilege"));
        terminate = reinterpret_cast<NtTerminateProcessFn>(GetProcAddress(ntdll, "NtTerminateProcess"));
        ASSERT_NE(adjust, nullptr);
        ASSERT_NE(terminate, nullptr);
    }
    void TearDown() override { FreeLibrary(ntdll); }

    HMODULE ntdll = nullptr;
    RtlAdjustPrivilegeFn adjust = nullptr;
    NtTerminateProcessFn terminate = nullptr;
};

TEST_F(NtdllTest, DebugPrivilegeIsGrantedAsPreviouslyOff) {
    unsigned char previous = 7;
    EXPECT_EQ(adjust(20, TRUE, FALSE, &previous), kSuccess);
    EXPECT_EQ(previous, FALSE);
    EXPECT_EQ(adjust(20, TRUE, FALSE, nullptr), kInvalidParameter);
    EXPECT_EQ(adjust(3, TRUE, FALSE, &previous), kNoSuchPrivilege);
}

TEST_F(NtdllTest, TerminatesAnOpenedProcessOnce) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = L"sleep 300";
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    HANDLE opened = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pi.dwProcessId);
    ASSERT_NE(opened, nullptr);

    SetLastError(1234);
    EXPECT_EQ(terminate(opened, 1), kSuccess);
    EXPECT_EQ(GetLastError(), 1234u) << "a native call leaves the last error alone";
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 1u);
    ASSERT_EQ(WaitForSingleObject(opened, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(terminate(opened, 1), kAccessDenied) << "an ended process cannot be ended again";

    CloseHandle(opened);
    EXPECT_EQ(terminate(opened, 1), kInvalidHandle);
    EXPECT_EQ(terminate(nullptr, 1), kInvalidHandle);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

} // namespace
