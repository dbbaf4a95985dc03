// Every deliverable library exports its ordinal table, the platform's module hooks and resource table,
// and the named exports of its interface, nothing more: no class, template or helper of the code it is
// built from. The program exports what the libraries must find in it, and the platform's shared
// library its own interface: none of them a copy of the standard library's templates, which would take
// the place of every later library's own.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ElfSymbols.h"

namespace {

using exports_test::ExportedSymbols;

// What any library may export besides its named exports.
const std::set<std::string> kPlatformSymbols = {"platform_ordinal_exports", "platform_resource_table",
                                                "platform_module_attach", "platform_module_detach"};

struct Deliverable {
    const char* file;
    std::set<std::string> namedExports; // every one must be there
    bool ordinalTable;                  // whether platform_ordinal_exports must be there
};

// A library still without its ordinal table (while it is being built up) is held to the rest.
const std::vector<Deliverable> kDeliverables = {
    {"libTarnox.so", {"Tarnox_GetLastOpenRefusal"}, true},
    {"libFenduro.so",
     {"fenduro_GetDrvID", "fenduro_Open", "fenduro_OpenByDrv", "fenduro_GetInfo", "fenduro_Request",
      "fenduro_Close"},
     false},
    {"libPellinor.so",
     {"IsFileExists", "IsLegalPort", "IsRealIP", "IsXPsp3Or2K3sp2Early", "NSISTerminateProcess",
      "IsFileExistsImpl", "IsLegalPortImpl", "IsRealIPImpl", "IsXPsp3Or2K3sp2EarlyImpl",
      "TerminateProcessByName", "TerminateProcessById"},
     false},
    {"libLumisk.so", {}, false},
    {"libWevrin.so", {}, false},
    {"libCrashRpt1403.so",
     {"crInstallW", "crUninstall", "crAddFile2W", "crAddFile2A", "crAddScreenshot2", "crAddScreenshot",
      "crGetLastErrorMsgW", "crGetLastErrorMsgA"},
     false},
    // The thread start every library's threads go through, and the program's resources.
    {"Korvane", {"pthread_create", "platform_resource_table"}, false},
};

std::string Path(const char* file) {
    return std::string(KORVANE_PROGRAM_DIR) + "/" + file;
}

TEST(DeliverableExports, AreTheOrdinalTableAndTheNamedExportsOnly) {
    for (const Deliverable& d : kDeliverables) {
        SCOPED_TRACE(d.file);
        const auto exported = ExportedSymbols(Path(d.file));
        ASSERT_TRUE(exported) << "no dynamic symbol table in " << Path(d.file);
        std::vector<std::string> unexpected;
        for (const std::string& name : *exported)
            if (!kPlatformSymbols.count(name) && !d.namedExports.count(name)) unexpected.push_back(name);
        EXPECT_TRUE(unexpected.empty())
            << unexpected.size() << " unexpected, the first: " << unexpected.front();
        for (const std::string& name : d.namedExports)
            EXPECT_TRUE(exported->count(name)) << name << " is not exported";
        if (d.ordinalTable) {
            EXPECT_TRUE(exported->count("platform_ordinal_exports"));
        }
    }
}

std::string Demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? text.get() : name;
}

// An entity of the standard library (or of its GNU extensions), or its virtual table, type information,
// guard variable or function-local static, by its mangled name.
bool IsStandardLibrary(const std::string& name) {
    if (name.rfind("_Z", 0) != 0) return false;
    std::string rest = name.substr(2);
    for (const char* special : {"TV", "TI", "TS", "TT", "GV"})
        if (rest.rfind(special, 0) == 0) rest = rest.substr(2);
    if (rest.rfind("Z", 0) == 0) rest = rest.substr(1); // a static inside a function: its function
    if (rest.rfind("NK", 0) == 0)
        rest = rest.substr(2);
    else if (rest.rfind("N", 0) == 0)
        rest = rest.substr(1);
    for (const char* prefix : {"St", "Sa", "Sb", "Ss", "Si", "So", "Sd", "9__gnu_cxx"})
        if (rest.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(ProgramAndPlatformExports, HoldNoCopyOfTheStandardLibrary) {
    for (const char* file : {"Korvane", "libplatform-win32.so"}) {
        SCOPED_TRACE(file);
        const auto exported = ExportedSymbols(Path(file));
        ASSERT_TRUE(exported) << "no dynamic symbol table in " << Path(file);
        std::vector<std::string> copies;
        for (const std::string& name : *exported)
            if (IsStandardLibrary(name)) copies.push_back(Demangled(name));
        EXPECT_TRUE(copies.empty()) << copies.size() << " copies, the first: " << copies.front();
    }
}

// Its interface stays exported: the Win32 names of the global namespace and namespace platform, which
// the program, the libraries and their tests call.
TEST(ProgramAndPlatformExports, ThePlatformLibraryKeepsItsInterface) {
    const auto exported = ExportedSymbols(Path("libplatform-win32.so"));
    ASSERT_TRUE(exported);
    std::set<std::string> names;
    for (const std::string& name : *exported)
        names.insert(Demangled(name));
    for (const char* name : {"PostMessageW(HWND__*, unsigned int, unsigned long, long)", "GetLastError()",
                             "platform::win32::GetProgramFolder[abi:cxx11]()",
                             "typeinfo for platform::win32::DeviceRequests"})
        EXPECT_TRUE(names.count(name)) << name << " is not exported";
}

// The reader itself: a file that is no ELF file gives nothing rather than an empty list that would pass.
TEST(DeliverableExports, ReaderRefusesWhatIsNoSharedLibrary) {
    EXPECT_FALSE(ExportedSymbols(std::string(KORVANE_PROGRAM_DIR) + "/no-such-library.so"));
    EXPECT_FALSE(ExportedSymbols(std::string(KORVANE_PROGRAM_DIR) + "/DefaultConfig.ini"));
}

} // namespace
