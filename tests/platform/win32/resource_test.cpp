// Resources embedded by the build and the file version made from the project version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kChild = L"" LOADER_CHILD;
const std::wstring kRefuser = L"" LOADER_REFUSER;

std::string ReadFile(const char* name) {
    std::ifstream in(std::string(TESTLIB_DATA) + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ResourceBytes(HMODULE module, HRSRC resource) {
    const void* data = LockResource(LoadResource(module, resource));
    DWORD size = SizeofResource(module, resource);
    return data ? std::string(static_cast<const char*>(data), size) : std::string();
}

std::wstring ExecutablePath() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

class ResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_child = LoadLibraryW(kChild.c_str()); }
    static void TearDownTestSuite() { FreeLibrary(s_child); }
    void SetUp() override { ASSERT_NE(s_child, nullptr); }

    static HMODULE s_child;
};
HMODULE ResourceTest::s_child = nullptr;

TEST_F(ResourceTest, FindsEmbeddedBytesByNumberOrNameWithoutRegardToCase) {
    HMODULE exe = GetModuleHandleW(nullptr);
    struct Case {
        const char* what;
        HMODULE module;
        LPCWSTR name;
        LPCWSTR type;
        const char* file;
    };
    const Case cases[] = {
        {"type name in another case", s_child, MAKEINTRESOURCEW(1001), L"ufwfile", "check_image.ufw"},
        {"type name as declared", s_child, MAKEINTRESOURCEW(1001), L"UFWFILE", "check_image.ufw"},
        {"named resource of a numbered type", s_child, L"greeting", RT_RCDATA, "greeting.txt"},
        {"name in mixed case", s_child, L"GreeTING", MAKEINTRESOURCEW(10), "greeting.txt"},
        {"executable as NULL", nullptr, MAKEINTRESOURCEW(5), RT_RCDATA, "program_data.bin"},
        {"executable by its handle", exe, MAKEINTRESOURCEW(5), RT_RCDATA, "program_data.bin"},
    };
    for (const Case& c : cases) {
        HRSRC r = FindResourceW(c.module, c.name, c.type);
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(ResourceBytes(c.module, r), ReadFile(c.file)) << c.what;
    }
    EXPECT_FALSE(FreeResource(LoadResource(s_child, FindResourceW(s_child, MAKEINTRESOURCEW(1001), L"UFWFILE"))));
}

TEST_F(ResourceTest, MissingTypeGives1813AndMissingNameGives1814) {
    struct Case {
        const char* what;
        HMODULE module;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown number", s_child, MAKEINTRESOURCEW(1002), L"UFWFILE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown type name", s_child, MAKEINTRESOURCEW(1001), L"UFWFILES", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"number under another type", s_child, MAKEINTRESOURCEW(1001), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"digits are a name, not a number", s_child, L"1001", L"UFWFILE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"the executable's resource in a library", s_child, MAKEINTRESOURCEW(5), RT_RCDATA,
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a library's resource in the executable", nullptr, MAKEINTRESOURCEW(1001), L"UFWFILE",
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"built-in module", LoadLibraryW(L"kernel32"), MAKEINTRESOURCEW(1), RT_VERSION, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST_F(ResourceTest, ResourceIsReadOnlyThroughTheModuleItBelongsTo) {
    HRSRC r = FindResourceW(s_child, MAKEINTRESOURCEW(1001), L"UFWFILE");
    ASSERT_NE(r, nullptr);
    SetLastError(0);
    EXPECT_EQ(LoadResource(nullptr, r), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SizeofResource(nullptr, r), 0u);
    EXPECT_EQ(SizeofResource(s_child, r), ReadFile("check_image.ufw").size());
}

// "%u.%u.%u.%u" of the file version, as the program shows its own version; empty when there is none.
std::wstring FileVersion(const std::wstring& path, DWORD* error = nullptr) {
    DWORD handle = 1;
    SetLastError(0);
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (error) *error = GetLastError();
    EXPECT_EQ(handle, 0u);
    if (size == 0) return L"";
    std::string block(size, '\0');
    EXPECT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    EXPECT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &length));
    if (!info) return L"?";
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(info->dwSignature, VS_FFI_SIGNATURE);
    return platform::win32::FormatW(L"%u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                                    HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
}

DWORD FileType(const std::wstring& path) {
    VS_FIXEDFILEINFO info{};
    EXPECT_TRUE(GetFileVersionInfoW(path.c_str(), 0, sizeof info, &info));
    return info.dwFileType;
}

TEST_F(ResourceTest, LoadedLibraryAndExecutableCarryTheProjectVersion) {
    const std::wstring expected = L"" PROJECT_VERSION_TEXT;
    EXPECT_EQ(FileVersion(kChild), expected);
    EXPECT_EQ(FileType(kChild), VFT_DLL);
    EXPECT_EQ(FileVersion(ExecutablePath()), expected);
    EXPECT_EQ(FileType(ExecutablePath()), VFT_APP);

    // The same file under another name is still the loaded library.
    testing_support::TempDir dir;
    fs::create_symlink(fs::path(kChild), dir / "libOtherName.so");
    EXPECT_EQ(FileVersion((dir / "libOtherName.so").wstring()), expected);
}

TEST_F(ResourceTest, FilesThatAreNotLoadedModulesHaveNoVersion) {
    testing_support::TempDir dir;
    dir.Write("plain.txt", "no version here");
    struct Case {
        const char* what;
        std::wstring path;
        DWORD error;
    };
    const Case cases[] = {
        {"library that is not loaded", kRefuser, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"plain file", (dir / "plain.txt").wstring(), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"missing file", (dir / "missing").wstring(), ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(FileVersion(c.path, &error), L"") << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        VS_FIXEDFILEINFO info{};
        EXPECT_FALSE(GetFileVersionInfoW(c.path.c_str(), 0, sizeof info, &info)) << c.what;
    }
}

TEST_F(ResourceTest, VersionBlockNeedsRoomAndAnswersOnlyTheRootBlock) {
    unsigned char small[sizeof(VS_FIXEDFILEINFO) - 1];
    SetLastError(0);
    EXPECT_FALSE(GetFileVersionInfoW(kChild.c_str(), 0, sizeof small, small));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    VS_FIXEDFILEINFO block{};
    ASSERT_TRUE(GetFileVersionInfoW(kChild.c_str(), 0, sizeof block, &block));
    LPVOID value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueW(&block, L"\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
    EXPECT_FALSE(VerQueryValueW(&block, L"", &value, &length));
    EXPECT_TRUE(VerQueryValueW(&block, L"\\", &value, &length));
    EXPECT_EQ(value, &block);
}

} // namespace
