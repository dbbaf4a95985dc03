// Loading libraries: attach and detach hooks and their order, nested loads, counts, entry points by
// ordinal and name, no search, built-in modules, module paths.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "recorder.h"
#include "windows.h"

namespace {

using Events = std::vector<std::string>;
using loader_test::TakeEvents;
namespace fs = std::filesystem;

const std::wstring kChild = L"" LOADER_CHILD;
const std::wstring kParent = L"" LOADER_PARENT;
const std::wstring kRefuser = L"" LOADER_REFUSER;

// Whether the dynamic linker still has the library mapped (a load without the layer's bookkeeping).
bool IsMapped(const std::wstring& path) {
    void* h = dlopen(fs::path(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// Through void(*)(), the one function type GCC lets a cast change without a warning.
template <typename F>
F Proc(HMODULE module, LPCSTR name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override { TakeEvents(); }
};

TEST_F(LoaderTest, RefusedAttachRunsDetachThenUnloadsAndFailsWith1114) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(kRefuser.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    // The refuser's InitInstance loaded the child; its ExitInstance, run after the refusal, frees it.
    EXPECT_EQ(TakeEvents(), (Events{"refuser constructed", "refuser init", "child constructed", "child init",
                                    "refuser exit", "child exit", "child destroyed", "refuser destroyed"}));
    EXPECT_FALSE(IsMapped(kRefuser));
    EXPECT_FALSE(IsMapped(kChild));
    EXPECT_EQ(GetModuleHandleW(kRefuser.c_str()), nullptr);
}

TEST_F(LoaderTest, AttachMayLoadFurtherLibrariesWhichItsDetachFrees) {
    HMODULE parent = LoadLibraryW(kParent.c_str());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"parent constructed", "parent init", "child constructed", "child init"}));
    HMODULE child = GetModuleHandleW(kChild.c_str());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Proc<int (*)(int, int)>(parent, "ParentAddThroughChild")(2, 3), 5);
    // Each library has its own instance handle: the one its loader returned.
    EXPECT_EQ(Proc<HMODULE (*)()>(parent, "ParentInstance")(), parent);
    EXPECT_EQ(Proc<HMODULE (*)()>(child, "ChildInstance")(), child);

    EXPECT_TRUE(FreeLibrary(parent));
    EXPECT_EQ(TakeEvents(), (Events{"parent exit", "child exit", "child destroyed", "parent destroyed"}));
    EXPECT_EQ(GetModuleHandleW(kChild.c_str()), nullptr);
    EXPECT_FALSE(IsMapped(kParent));
}

TEST_F(LoaderTest, SecondLoadOnlyCountsAndDetachWaitsForTheLastFree) {
    HMODULE first = LoadLibraryW(kChild.c_str());
    HMODULE second = LoadLibraryW(kChild.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(TakeEvents(), (Events{"child constructed", "child init"}));

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_EQ(GetModuleHandleW(kChild.c_str()), first);

    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(TakeEvents(), (Events{"child exit", "child destroyed"}));
    EXPECT_FALSE(FreeLibrary(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(LoaderTest, LibraryLoadedAlsoDirectlyOutlivesTheLibraryThatLoadedIt) {
    HMODULE child = LoadLibraryW(kChild.c_str());
    HMODULE parent = LoadLibraryW(kParent.c_str());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"child constructed", "child init", "parent constructed", "parent init"}));

    EXPECT_TRUE(FreeLibrary(parent));
    EXPECT_EQ(TakeEvents(), (Events{"parent exit", "parent destroyed"}));
    EXPECT_EQ(Proc<int (*)(int, int)>(child, "ChildAdd")(1, 1), 2);

    EXPECT_TRUE(FreeLibrary(child));
    EXPECT_EQ(TakeEvents(), (Events{"child exit", "child destroyed"}));
}

TEST_F(LoaderTest, EntryPointsByOrdinalAndByNameComeFromThatModuleOnly) {
    HMODULE child = LoadLibraryW(kChild.c_str());
    ASSERT_NE(child, nullptr);
    void* raw = dlopen(fs::path(kChild).c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(dlsym(raw, "malloc"), nullptr) << "dlsym alone also answers from the library's dependencies";
    dlclose(raw);

    struct Case {
        const char* what;
        LPCSTR proc;
        bool found;
    };
    const Case cases[] = {
        {"ordinal with a name", MAKEINTRESOURCEA(1), true},
        {"ordinal without a name", MAKEINTRESOURCEA(2), true},
        {"ordinal of a hidden function", MAKEINTRESOURCEA(3), true},
        {"ordinal missing from the table", MAKEINTRESOURCEA(4), false},
        {"ordinal 0", MAKEINTRESOURCEA(0), false},
        {"exported name", "ChildAdd", true},
        {"name only the ordinal table gives", "ChildInstance", true},
        {"name of a number-only entry", "ChildMultiply", false},
        {"name defined by a dependency", "malloc", false},
        {"unknown name", "NoSuchEntry", false},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        FARPROC f = GetProcAddress(child, c.proc);
        EXPECT_EQ(f != nullptr, c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.what;
        }
    }
    EXPECT_EQ(GetProcAddress(child, "ChildAdd"), GetProcAddress(child, MAKEINTRESOURCEA(1)));
    EXPECT_EQ(GetProcAddress(child, "ChildInstance"), GetProcAddress(child, MAKEINTRESOURCEA(3)));
    EXPECT_EQ(Proc<int (*)(int, int)>(child, MAKEINTRESOURCEA(2))(4, 5), 20);

    // The executable: the C library is in its scope, but not its own.
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), "malloc"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(child));
}

TEST_F(LoaderTest, UnknownModuleHandlesAreRefused) {
    HMODULE freed = LoadLibraryW(kChild.c_str());
    ASSERT_NE(freed, nullptr);
    ASSERT_TRUE(FreeLibrary(freed));
    const HMODULE handles[] = {freed, reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1234))};
    for (HMODULE h : handles) {
        wchar_t name[MAX_PATH];
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(h, "ChildAdd"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_EQ(GetModuleFileNameW(h, name, MAX_PATH), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_FALSE(FreeLibrary(h));
    }
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_TRUE(FreeLibrary(GetModuleHandleW(nullptr))); // the executable stays
    TakeEvents();
}

class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

TEST_F(LoaderTest, OnlyAbsolutePathsAreOpenedNothingIsSearched) {
    testing_support::TempDir dir;
    fs::create_symlink(fs::path(kChild), dir / "libLoaderChild.so");
    dir.Write("notalibrary.so", "plain text");
    CurrentFolder here(dir.path());
    const std::wstring notLibrary = (dir / "notalibrary.so").wstring();

    const wchar_t* names[] = {L"libLoaderChild.so", L"./libLoaderChild.so", L"LoaderChild", L"",
                              notLibrary.c_str(), L"/nonexistent/libLoaderChild.so",
                              L"user32.dll", L"kernel32.so", L"kernel"};
    for (const wchar_t* name : names) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(name), nullptr) << fs::path(name);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << fs::path(name);
    }
    EXPECT_EQ(LoadLibraryA("libLoaderChild.so"), nullptr);
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_FALSE(IsMapped(kChild));
}

TEST_F(LoaderTest, LoadLibraryExAcceptsOnlyFlagsThatChangeNoSearch) {
    HMODULE h = LoadLibraryExW(kChild.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(kChild.c_str(), nullptr, 0x2 /* as a data file */), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    TakeEvents();
}

TEST_F(LoaderTest, BuiltinModulesAnswerToTheirNamesInAnyCase) {
    struct Case {
        const wchar_t* name;
        const wchar_t* canonical;
    };
    const Case cases[] = {
        {L"kernel32.dll", L"kernel32"}, {L"KERNEL32.DLL", L"kernel32"}, {L"Kernel32", L"kernel32"},
        {L"ntdll", L"ntdll"},           {L"NTDLL.DLL", L"ntdll"},       {L"DBGHELP.DLL", L"dbghelp"},
        {L"dbghelp", L"dbghelp"},
    };
    for (const Case& c : cases) {
        HMODULE h = LoadLibraryW(c.name);
        EXPECT_NE(h, nullptr) << fs::path(c.name);
        EXPECT_EQ(h, LoadLibraryW(c.canonical)) << fs::path(c.name);
        EXPECT_EQ(h, GetModuleHandleW(c.name)) << fs::path(c.name);
        EXPECT_NE(h, GetModuleHandleW(nullptr));
        EXPECT_TRUE(FreeLibrary(h));
    }
    EXPECT_NE(LoadLibraryW(L"kernel32"), LoadLibraryW(L"ntdll"));
    EXPECT_NE(LoadLibraryW(L"ntdll"), LoadLibraryW(L"dbghelp"));

    HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
    auto getInfo = Proc<void (*)(LPSYSTEM_INFO)>(kernel32, "GetNativeSystemInfo");
    ASSERT_NE(getInfo, nullptr);
    SYSTEM_INFO info{};
    getInfo(&info);
    EXPECT_GT(info.dwNumberOfProcessors, 0u);
    // Functions the layer does not provide stay missing, so callers take their fallback.
    const LPCSTR missingNames[] = {"Wow64DisableWow64FsRedirection", "GetNativeSystemInfoEx", MAKEINTRESOURCEA(1)};
    for (LPCSTR missing : missingNames) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(kernel32, missing), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    wchar_t file[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(kernel32, file, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(file).filename(), "libplatform-win32.so");
}

int RegisteredProbe() { return 42; }

TEST_F(LoaderTest, AreasRegisterEntryPointsOfBuiltinModules) {
    namespace detail = platform::win32::detail;
    static int run = 0; // registrations last for the process: a fresh name per run
    const std::string name = "LoaderTestProbe" + std::to_string(++run);
    HMODULE ntdll = LoadLibraryW(L"ntdll");
    EXPECT_EQ(GetProcAddress(ntdll, name.c_str()), nullptr);
    EXPECT_TRUE(detail::RegisterPseudoExport("ntdll", name.c_str(), reinterpret_cast<void*>(&RegisteredProbe)));
    auto probe = Proc<int (*)()>(ntdll, name.c_str());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 42);
    EXPECT_EQ(GetProcAddress(LoadLibraryW(L"dbghelp"), name.c_str()), nullptr);

    EXPECT_FALSE(detail::RegisterPseudoExport("user32", "Probe", reinterpret_cast<void*>(&RegisteredProbe)));
    EXPECT_FALSE(detail::RegisterPseudoExport("ntdll.dll", "Probe", reinterpret_cast<void*>(&RegisteredProbe)));
    EXPECT_FALSE(detail::RegisterPseudoExport("ntdll", "Probe", nullptr));
    EXPECT_EQ(GetProcAddress(ntdll, "Probe"), nullptr);
}

class ModulePathTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        platform::test::SetProcessImagePath(L"/opt/korvane/Korvane");
    }
    void TearDown() override { platform::test::SetProcessImagePath(L""); }
};

TEST_F(ModulePathTest, ExecutablePathAndProgramFolderComeFromTheImagePath) {
    wchar_t path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 20u);
    EXPECT_STREQ(path, L"/opt/korvane/Korvane");
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), path, MAX_PATH), 20u);
    EXPECT_EQ(platform::win32::GetProgramFolder(), L"/opt/korvane/");
    EXPECT_EQ(GetModuleHandleW(L"Korvane"), GetModuleHandleW(nullptr));

    platform::test::SetProcessImagePath(L"");
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(path), fs::canonical("/proc/self/exe"));
    EXPECT_EQ(platform::win32::GetProgramFolder(), fs::canonical("/proc/self/exe").parent_path().wstring() + L"/");
}

TEST_F(ModulePathTest, TooSmallBufferIsFilledAndTerminatedWith122) {
    struct Case {
        DWORD size;
        DWORD result;
        const wchar_t* text;
        DWORD error;
    };
    const Case cases[] = {
        {21, 20, L"/opt/korvane/Korvane", 0},
        {20, 20, L"/opt/korvane/Korvan", ERROR_INSUFFICIENT_BUFFER},
        {5, 5, L"/opt", ERROR_INSUFFICIENT_BUFFER},
        {1, 1, L"", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        wchar_t buffer[32];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
    }
    wchar_t untouched = L'#';
    EXPECT_EQ(GetModuleFileNameW(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(untouched, L'#');
}

TEST_F(ModulePathTest, NarrowFileNameIsUtf8AndNeverCutsACharacter) {
    platform::test::SetProcessImagePath(L"/opt/k\u00f6/Korvane"); // ö is two bytes in UTF-8
    struct Case {
        DWORD size;
        DWORD result;
        const char* text;
    };
    const Case cases[] = {
        {17, 16, "/opt/k\xc3\xb6/Korvane"},
        {8, 8, "/opt/k"},       // room for 7 bytes would split the ö
        {9, 9, "/opt/k\xc3\xb6"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
}

TEST_F(ModulePathTest, LibraryReportsThePathItWasLoadedFrom) {
    testing_support::TempDir dir;
    const fs::path link = dir / "libLinked.so";
    fs::create_symlink(fs::path(kChild), link);

    HMODULE h = LoadLibraryW(link.wstring().c_str());
    ASSERT_NE(h, nullptr);
    wchar_t path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(h, path, MAX_PATH), link.wstring().size());
    EXPECT_EQ(path, link.wstring());
    EXPECT_EQ(GetModuleHandleW(link.wstring().c_str()), h);
    EXPECT_EQ(GetModuleHandleW(L"libLinked.so"), h);

    // The same file by its other name is the same module, still reporting its first path.
    HMODULE again = LoadLibraryW(kChild.c_str());
    EXPECT_EQ(again, h);
    EXPECT_EQ(GetModuleFileNameW(h, path, MAX_PATH), link.wstring().size());
    EXPECT_EQ(TakeEvents(), (Events{"child constructed", "child init"}));
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(GetModuleHandleW(L"libLinked.so"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(LoaderExitDeathTest, LibrariesStillLoadedAtExitAreDetachedInReverseOrderBeforeTheirObjectsGo) {
    EXPECT_EXIT(
        {
            loader_test::EchoToStderr(true);
            if (LoadLibraryW(kChild.c_str()) && LoadLibraryW(kParent.c_str())) std::exit(0);
            std::exit(1);
        },
        ::testing::ExitedWithCode(0),
        "parent init;parent exit;child exit;parent destroyed;child destroyed;");
}

} // namespace
