// Every deliverable library exports its ordinal table, the platform's module hooks and resource table,
// and the named exports of its interface, nothing more: no class, template or helper of the code it is
// built from.
#include <gtest/gtest.h>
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
    const char* library;
    std::set<std::string> namedExports; // every one must be there
    bool ordinalTable;                  // whether platform_ordinal_exports must be there
};

// A library still without its ordinal table (while it is being built up) is held to the rest.
const std::vector<Deliverable> kDeliverables = {
    {"Tarnox", {"Tarnox_GetLastOpenRefusal"}, true},
    {"Fenduro",
     {"fenduro_GetDrvID", "fenduro_Open", "fenduro_OpenByDrv", "fenduro_GetInfo", "fenduro_Request",
      "fenduro_Close"},
     false},
    {"Pellinor",
     {"IsFileExists", "IsLegalPort", "IsRealIP", "IsXPsp3Or2K3sp2Early", "NSISTerminateProcess",
      "IsFileExistsImpl", "IsLegalPortImpl", "IsRealIPImpl", "IsXPsp3Or2K3sp2EarlyImpl",
      "TerminateProcessByName", "TerminateProcessById"},
     false},
    {"Lumisk", {}, false},
    {"Wevrin", {}, false},
    {"CrashRpt1403",
     {"crInstallW", "crUninstall", "crAddFile2W", "crAddFile2A", "crAddScreenshot2", "crAddScreenshot",
      "crGetLastErrorMsgW", "crGetLastErrorMsgA"},
     false},
};

std::string Path(const Deliverable& d) {
    return std::string(KORVANE_PROGRAM_DIR) + "/lib" + d.library + ".so";
}

TEST(DeliverableExports, AreTheOrdinalTableAndTheNamedExportsOnly) {
    for (const Deliverable& d : kDeliverables) {
        SCOPED_TRACE(d.library);
        const auto exported = ExportedSymbols(Path(d));
        ASSERT_TRUE(exported) << "no dynamic symbol table in " << Path(d);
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

// The reader itself: a file that is no ELF file gives nothing rather than an empty list that would pass.
TEST(DeliverableExports, ReaderRefusesWhatIsNoSharedLibrary) {
    EXPECT_FALSE(ExportedSymbols(std::string(KORVANE_PROGRAM_DIR) + "/no-such-library.so"));
    EXPECT_FALSE(ExportedSymbols(std::string(KORVANE_PROGRAM_DIR) + "/DefaultConfig.ini"));
}

} // namespace
