// Each archive's main window is built and set up on the offscreen host: every control its code looks
// up is found, and every text the layout shows has an entry in each of the five languages.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/paint_manager.h>

#include "app/LanguageSetup.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "core/ControlLookup.h"
#include "keymap/ControlRegistry.h"
#include "skin_tree.h"
#include "win32/text.h"

using namespace skin_check;

namespace {

class ArchiveWindow : public ::testing::TestWithParam<Archive> {
protected:
    void SetUp() override {
        const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
        DuiLib::CPaintManagerUI::SetResourceType(2);
        DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
        ASSERT_TRUE(
            DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(GetParam().name).c_str()));
        RegisterCustomControls();
        TakeSkinLookupMisses();
        if (GetParam().modern)
            m_window = new CMainWndModern();
        else
            m_window = new CMainWnd();
        m_hWnd = m_window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
        ASSERT_NE(m_hWnd, nullptr) << "main.xml of " << GetParam().name << " cannot be built";
        m_window->ShowWindow(true, true);
        m_host.PumpUntilIdle();
    }
    void TearDown() override {
        if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd); // the window deletes itself
        m_host.PumpUntilIdle();
    }

    // Every control of the tree in language-text mode.
    static void CollectTextControls(DuiLib::CControlUI* control, std::vector<DuiLib::CControlUI*>& out) {
        if (!control) return;
        if (control->IsResourceText()) out.push_back(control);
        if (auto* container = dynamic_cast<DuiLib::IContainerUI*>(control))
            for (int i = 0; i < container->GetCount(); ++i)
                CollectTextControls(container->GetItemAt(i), out);
    }

    DuiLib::COffscreenHost m_host;
    DuiLib::WindowImplBase* m_window = nullptr;
    HWND m_hWnd = nullptr;
};

TEST_P(ArchiveWindow, SetUpFindsEveryControlItLooksUp) {
    const std::vector<std::wstring> misses = TakeSkinLookupMisses();
    EXPECT_TRUE(misses.empty()) << GetParam().name << " lacks " << ::testing::PrintToString(misses);
}

TEST_P(ArchiveWindow, EveryShownTextHasAnEntryInEachLanguage) {
    std::vector<DuiLib::CControlUI*> controls;
    CollectTextControls(m_window->m_PaintManager.GetRoot(), controls);
    ASSERT_FALSE(controls.empty());
    for (int language = 1; language <= 5; ++language) {
        ASSERT_TRUE(ApplyLanguage(language));
        for (DuiLib::CControlUI* control : controls) {
            const DuiLib::CDuiString id = control->GetText();
            EXPECT_NE(DuiLib::CResourceManager::GetInstance()->GetText(id.GetData()), id)
                << "language " << language << ": " << platform::win32::WideToUtf8(id.GetData());
        }
    }
}

TEST_P(ArchiveWindow, TheTitleIsTheLanguageTitle) {
    wchar_t title[64] = {};
    GetWindowTextW(m_hWnd, title, 64);
    EXPECT_STREQ(title, DuiLib::CResourceManager::GetInstance()->GetText(L"DariVozodazad_text").GetData());
    EXPECT_STRNE(title, L"DariVozodazad_text");
}

// Names looked up by pages whose layouts are not built yet (the advanced editor's container, the
// classic editor's remaining sections). Every other name the code looks up must be in a layout,
// and a pending name that turns up in one fails, so the list only shrinks.
const std::set<std::string> kPendingNames = {
    "btnAdvanceConfig",           "hlAdvanceConfigOptions",
    "labelDeviceNameInAdvanceConfig", "labelDeviceNameInConfigWindow", "labelDeviceVersionInConfigWindow",
    "tab_config_device_name",     "ImgContainerKeyPicture",
};

TEST(CodeLookups, EveryNameTheCodeLooksUpIsInALayout) {
    const std::set<std::string> placed = ControlNamesOfLayouts();
    const auto looked = NamesLookedUpByCode();
    ASSERT_GT(looked.size(), 100u) << "the scanner found next to nothing";
    for (const auto& [name, files] : looked) {
        if (placed.count(name) || kPendingNames.count(name)) continue;
        ADD_FAILURE() << name << " is looked up by " << ::testing::PrintToString(files) << " but no layout has it";
    }
    for (const std::string& name : kPendingNames)
        EXPECT_FALSE(placed.count(name)) << name << " is in a layout now: take it off the pending list";
}

TEST(CodeLookups, TheScannerFindsTheNameArgumentOfEachLookUpForm) {
    const std::string code = R"cpp(
        m_PaintManager.FindControl(L"plain");
        FindSkinControl(m_PaintManager, L"logged");
        FindSkinControlAs<CEditUI>(pm, L"typed");
        m_pManager->FindSubControlByName(m_pParent->GetParent(), L"inside");
        pages::FindAs<CLabelUI>(m_pPaintManager, L"paged");
        SetText(m_PaintManager, L"labelled", text.c_str());
        SetRequiredText(L"required", L"not_a_name_text");
        label->SetText(L"a_text");
        m_pages.Find(L"APageNotAControl");
        for (const wchar_t* name : {L"first", L"second"})
            if (DuiLib::CControlUI* c = m_PaintManager.FindControl(name)) c->SetVisible(false);
        for (const wchar_t* kind : {L"NotLookedUp"}) FindWindowExW(nullptr, nullptr, kind, nullptr);
    )cpp";
    EXPECT_EQ(LookedUpNamesOf(code), (std::set<std::string>{"first", "inside", "labelled", "logged", "paged",
                                                             "plain", "required", "second", "typed"}));
}

INSTANTIATE_TEST_SUITE_P(SixArchives, ArchiveWindow, ::testing::ValuesIn(Archives()),
                         [](const ::testing::TestParamInfo<Archive>& info) {
                             return info.param.name.substr(0, info.param.name.size() - 4);
                         });

} // namespace

namespace skin_check {
void PrintTo(const Archive& archive, std::ostream* os) {
    *os << archive.name;
}
} // namespace skin_check
