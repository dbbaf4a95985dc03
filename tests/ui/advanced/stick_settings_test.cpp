// The stick settings page and the two stick containers in the modern window over the real skin, with a
// simulated controller of each profile form: the stick and curve choice, the stick options, the
// curve-switch keys with their picker, the fill from a report, the rows by model, and a re-plug with a
// controller of the other form.
#include <skinkit/combo.h>

#include "advanced/StickContainerPage.h"
#include "advanced/StickSettingsPage.h"
#include "controls/CurveKeySelectDlg.h"
#include "core/PageControlLookup.h"
#include "stick_pages_fixture.h"

namespace {

using namespace stick_test;

constexpr const wchar_t* kOptionBoxes[5] = {L"checkBox_rectangular_boundary_algorithm", L"checkBox_dfl_dynamic_filter",
                                            L"checkBox_dynamic_calibration", L"checkBox_joystick_axis_reversal_x",
                                            L"checkBox_joystick_axis_reversal_y"};
constexpr int stJoystick::*kOptionFields[5] = {&stJoystick::bRectangularBoundary, &stJoystick::bDynamicFilter,
                                               &stJoystick::bDynamicCalibration, &stJoystick::bAxisReversal_x,
                                               &stJoystick::bAxisReversal_y};

std::wstring Language(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

class StickSettings : public StickPages {
protected:
    CAdvanceConfigJoystickVirtualWnd* Settings() {
        auto* page =
            dynamic_cast<CAdvanceConfigJoystickVirtualWnd*>(m_window->GetVirtualWnd(L"AdvanceConfigJoystickVirtualWnd"));
        EXPECT_NE(page, nullptr);
        return page;
    }
    DuiLib::COptionUI* Option(const std::wstring& name) { return dynamic_cast<DuiLib::COptionUI*>(Shown(name)); }
    void ChooseStick(int side) {
        auto* option = Option(side == 0 ? L"optionJoystickLeft" : L"optionJoystickRight");
        ASSERT_NE(option, nullptr);
        option->Selected(true);
        m_host.PumpUntilIdle();
    }
    // The controller's answers to every request so far have arrived.
    bool RequestsSettled(size_t asked) {
        return Pump([&] { return Commands(kProfileRead).size() >= asked && AllReportsAnswered(); });
    }
};

// ---- containers and the stick tab

struct TabCase {
    const char* what;
    const wchar_t* sender;
    bool upperCase;
    int requests; // profile requests, and page switches, that one "tabselect" makes
};

TEST_P(StickSettings, OnlyTheTabOfAStickOrOfItsCurvesAnnouncesAPageSwitchAndAsksForTheProfile) {
    const TabCase cases[] = {
        {"the left curve tab", L"tabLayoutAdvanceConfigJoystickLeft", false, 1},
        {"the right curve tab, in capitals", L"tabLayoutAdvanceConfigJoystickRight", true, 1},
        {"the stick tab", L"tabLayoutAdvanceConfigJoystick", false, 1},
        {"a control of a curve page", L"labelJoystickCenterRightCurve1", false, 0},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.what);
        DuiLib::CControlUI* sender = Shown(c.sender);
        ASSERT_NE(sender, nullptr);
        testwin::Drain();
        const int switches = m_watch.pageSwitches;
        const size_t asked = Commands(kProfileRead).size();
        if (c.upperCase) {
            std::wstring upper = c.sender;
            for (wchar_t& ch : upper) ch = wchar_t(std::towupper(ch));
            sender->SetName(upper.c_str());
        }
        Notify(sender, L"tabselect");
        sender->SetName(c.sender);
        // A report asked for afterwards comes back behind every request of the notification.
        ASSERT_TRUE(Report());
        EXPECT_EQ(Commands(kProfileRead).size(), asked + size_t(c.requests) + 1);
        testwin::Drain();
        EXPECT_EQ(m_watch.pageSwitches - switches, c.requests);
    }
}

TEST_P(StickSettings, ChoosingAStickShowsItsTabEnablesItsCurveChoiceAndMarksIt) {
    const DWORD mark = Shown(L"labelSkinConfig")->GetBkColor();
    ASSERT_NE(mark, 0u);
    const struct {
        int side;
        bool asks; // the shown stick changes
    } cases[] = {{1, true}, {1, false}, {0, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const size_t asked = Commands(kProfileRead).size();
        if (!c.asks) {
            // Selecting the chosen option again sends nothing; the flags are recoloured as they are.
            Option(c.side == 0 ? L"optionJoystickLeft" : L"optionJoystickRight")->Selected(false, false);
        }
        ChooseStick(c.side);
        ASSERT_TRUE(Report());
        EXPECT_EQ(Commands(kProfileRead).size(), asked + (c.asks ? 2 : 1));
        auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystick"));
        EXPECT_EQ(tab->GetCurSel(), c.side);
        EXPECT_EQ(Shown(L"comboBox_Joystick_Curve_Left")->IsEnabled(), c.side == 0);
        EXPECT_EQ(Shown(L"comboBox_Joystick_Curve_Right")->IsEnabled(), c.side == 1);
        EXPECT_EQ(Shown(L"controlJoystickLeftSelectedFlag")->GetBkColor(), c.side == 0 ? mark : 0u);
        EXPECT_EQ(Shown(L"controlJoystickRightSelectedFlag")->GetBkColor(), c.side == 1 ? mark : 0u);
        EXPECT_EQ(Settings()->LeftStickChosen(), c.side == 0);
    }
    // The other group's copy is never chosen.
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(Hidden(L"tabLayoutAdvanceConfigJoystick"))->GetCurSel(), 0);
}

TEST_P(StickSettings, SlotButtonsOpenTheirCurvePageThroughTheirSticksComboBox) {
    const wchar_t* sides[2] = {L"Left", L"Right"};
    const wchar_t* slots[3] = {L"Default", L"Curve1", L"Curve2"};
    const struct {
        int side, slot;
    } cases[] = {{0, 2}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 2}};
    for (const auto& c : cases) {
        const std::wstring button = std::wstring(L"btnJoystickConfig_") + slots[c.slot] + L"_" + sides[c.side];
        SCOPED_TRACE(platform::win32::WideToUtf8(button));
        Notify(Shown(button), L"click");
        auto* combo = dynamic_cast<DuiLib::CComboUI*>(Shown(std::wstring(L"comboBox_Joystick_Curve_") + sides[c.side]));
        auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(std::wstring(L"tabLayoutAdvanceConfigJoystick") + sides[c.side]));
        ASSERT_TRUE(combo && tab);
        EXPECT_EQ(combo->GetCurSel(), c.slot);
        EXPECT_EQ(tab->GetCurSel(), c.slot);
        EXPECT_TRUE(Option(button)->IsSelected());
    }
    // The slot is only shown: nothing is written.
    ASSERT_TRUE(Report());
    EXPECT_TRUE(Commands(kProfileWrite).empty());
}

// ---- stick options

TEST_P(StickSettings, EachOptionWritesItsFieldOfTheChosenStickAndNothingElse) {
    for (int side = 0; side < 2; ++side)
        for (int o = 0; o < 5; ++o) {
            SCOPED_TRACE(testing::Message() << "stick " << side << ", " << platform::win32::WideToUtf8(kOptionBoxes[o]));
            ChooseStick(side);
            ASSERT_TRUE(Report());
            const stProfile before = ControllerProfile();
            auto* box = Option(kOptionBoxes[o]);
            ASSERT_NE(box, nullptr);
            const std::wstring otherCaption = TextOf(Hidden(kOptionBoxes[o]));
            const bool on = before.joystick[side].*kOptionFields[o] == 0;
            const size_t writes = Commands(kProfileWrite).size();
            box->Selected(on);
            ASSERT_TRUE(PumpUntilWrites(writes + 1));
            stProfile expected = before;
            expected.joystick[side].*kOptionFields[o] = on ? 1 : 0;
            const stProfile written = Writes().back();
            // The decoder keeps an axis reversal as the value of its bit in the image.
            EXPECT_EQ(written.joystick[side].*kOptionFields[o] != 0, on);
            if (on) expected.joystick[side].*kOptionFields[o] = written.joystick[side].*kOptionFields[o];
            EXPECT_EQ(written.joystick[0], expected.joystick[0]);
            EXPECT_EQ(written.joystick[1], expected.joystick[1]);
            const wchar_t* on_[5] = {L"Open_OneWord_text", L"Open_OneWord_text", L"Open_OneWord_text", L"X_Open_text",
                                     L"Y_Open_text"};
            const wchar_t* off[5] = {L"Close_OneWord_text", L"Close_OneWord_text", L"Close_OneWord_text",
                                     L"X_Close_text", L"Y_Close_text"};
            EXPECT_EQ(TextOf(box), Language(on ? on_[o] : off[o]));
            EXPECT_EQ(TextOf(Hidden(kOptionBoxes[o])), otherCaption) << "the other group's box changed";
        }
}

TEST_P(StickSettings, AFillsRefreshOfTheFirstThreeOptionsWritesNothingWhileAnAxisReversalIsWritten) {
    const struct {
        const wchar_t* box;
        bool state; // the box's state when the refresh arrives; the refresh says "on"
        bool writes;
        const wchar_t* caption;
    } cases[] = {{kOptionBoxes[0], true, false, L"Open_OneWord_text"},
                 {kOptionBoxes[2], true, false, L"Open_OneWord_text"},
                 // a click since the fill turned it off: the caption shows the box as it is
                 {kOptionBoxes[1], false, false, L"Close_OneWord_text"},
                 {kOptionBoxes[3], true, true, L"X_Open_text"},
                 {kOptionBoxes[4], true, true, L"Y_Open_text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.box));
        const size_t writes = Commands(kProfileWrite).size();
        Option(c.box)->Selected(c.state, false);
        Notify(Shown(c.box), L"selectchanged", 1, LPARAM(-1));
        EXPECT_EQ(TextOf(Shown(c.box)), Language(c.caption));
        ASSERT_TRUE(Report());
        EXPECT_EQ(Commands(kProfileWrite).size(), writes + (c.writes ? 1 : 0));
    }
}

// ---- the fill

TEST_P(StickSettings, OneReportRefillsTheStickSettingsAndEveryCurvePageWithoutWriting) {
    stProfile profile = ControllerProfile();
    profile.joystick[0] = stJoystick{};
    profile.joystick[1] = stJoystick{};
    profile.joystick[0].bAxisReversal_y = 1;
    profile.joystick[1].bRectangularBoundary = 1;
    profile.joystick[1].bDynamicCalibration = 1;
    profile.joystick[1].bAxisReversal_x = 1;
    profile.joystick[0].curve[0].nSwitchKey = 7; // never shown
    profile.joystick[0].curve[1].nSwitchKey = 1;
    profile.joystick[0].curve[2].nSwitchKey = kNoCurveKey;
    profile.joystick[1].curve[1].nSwitchKey = 16;
    profile.joystick[1].curve[2].nSwitchKey = 12; // a number the picker has no key for
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) profile.joystick[i].curve[j].ptCurve[0] = {20 + i * 3 + j, 0};
    LoadIntoController(profile);
    const struct {
        int side;
        bool boxes[5];
    } cases[] = {{0, {false, false, false, false, true}}, {1, {true, false, true, true, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        ChooseStick(c.side);
        ASSERT_TRUE(Report());
        testwin::Drain();
        for (int o = 0; o < 5; ++o)
            EXPECT_EQ(Option(kOptionBoxes[o])->IsSelected(), c.boxes[o]) << platform::win32::WideToUtf8(kOptionBoxes[o]);
        const struct {
            const wchar_t* button;
            std::wstring caption, keys;
        } keys[] = {{L"btnSelectCurve1Key_Left", L"B", L"B"},
                    {L"btnSelectCurve2Key_Left", Language(L"no_key_text"), L"Empty"},
                    {L"btnSelectCurve1Key_Right", Language(L"key_up_text"), L"Up"},
                    {L"btnSelectCurve2Key_Right", platform::win32::FormatW(Language(L"curve_key_unknown_text").c_str(), 12), L""}};
        for (const auto& k : keys) {
            EXPECT_EQ(TextOf(Shown(k.button)), k.caption) << platform::win32::WideToUtf8(k.button);
            EXPECT_EQ(std::wstring(Shown(k.button)->GetUserData().GetData()), k.keys);
        }
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(TextOf(Shown(Page(i, j)->Names().centerEdit)), std::to_wstring(20 + i * 3 + j));
    }
    // The fill's own refresh notifications have been handled: none of them wrote.
    EXPECT_TRUE(Commands(kProfileWrite).empty());
    EXPECT_EQ(TextOf(Hidden(L"btnSelectCurve1Key_Left")), L"no_key_text");
}

// ---- curve-switch keys

struct KeyCase {
    const char* what;
    int button;               // of CAdvanceConfigJoystickVirtualWnd::kCurveKeyButtons
    const wchar_t* preset;    // the button's choice before, as the picker is given it
    std::vector<const wchar_t*> clicks; // in the picker, in turn; the last one closes it
    int written;              // the slot's key afterwards; -1: nothing written
    const wchar_t* userData;  // the button's choice afterwards
};

TEST_P(StickSettings, TheCurveKeyPickerStoresTheKeyJustClickedInItsSlotAlone) {
    const KeyCase cases[] = {
        {"a key on the right stick's Curve2", 3, L"Empty", {L"option_B"}, 1, L"B"},
        {"a later key replaces the earlier", 0, L"A", {L"option_Up"}, 16, L"Up"},
        {"no key", 1, L"M1", {L"option_Empty"}, kNoCurveKey, L"Empty"},
        {"the chosen key clicked again clears it", 2, L"X", {L"option_X"}, kNoCurveKey, L"Empty"},
        {"several keys are refused", 2, L"A/X", {L"btnConfirm", L"btnCancel"}, -1, L"A/X"},
        {"cancelled", 1, L"RB", {L"btnCancel"}, -1, L"RB"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& b = CAdvanceConfigJoystickVirtualWnd::kCurveKeyButtons[c.button];
        DuiLib::CControlUI* button = Shown(b.name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Report());
        // After the report: its fill writes the stored key into the button.
        button->SetUserData(c.preset);
        const stProfile before = ControllerProfile();
        const size_t writes = Commands(kProfileWrite).size();
        std::vector<std::wstring> preselected;
        bool tipShown = false;
        m_answers.push_back({false, 0, [&](DuiLib::WindowImplBase& dialog) {
                                 ASSERT_NE(dynamic_cast<CCurveKeySelectDlg*>(&dialog), nullptr);
                                 for (const wchar_t* key : {L"A", L"B", L"X", L"Up", L"RB", L"M1", L"Empty"}) {
                                     auto* option = dynamic_cast<DuiLib::COptionUI*>(
                                         dialog.m_PaintManager.FindControl((std::wstring(L"option_") + key).c_str()));
                                     if (option && option->IsSelected()) preselected.push_back(key);
                                 }
                                 for (const wchar_t* name : c.clicks) {
                                     DuiLib::CControlUI* control = dialog.m_PaintManager.FindControl(name);
                                     ASSERT_NE(control, nullptr);
                                     if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control)) option->Activate();
                                     else dialog.m_PaintManager.SendNotify(control, L"click");
                                     DuiLib::CControlUI* tip = dialog.m_PaintManager.FindControl(L"labelCurveKeyTip");
                                     tipShown = tipShown || (tip && tip->IsVisible());
                                 }
                             }});
        const int opened = m_dialogs[false];
        Notify(button, L"click");
        // The user's click opens nothing while the kit is still handling it.
        EXPECT_EQ(m_dialogs[false], opened);
        ASSERT_TRUE(Pump([&] { return m_answers.empty(); }));
        testwin::Drain();
        std::vector<std::wstring> expectedPreset;
        for (size_t at = 0; std::wstring(c.preset).size() > at;) {
            const std::wstring text = c.preset;
            const size_t next = std::min(text.find(L'/', at), text.size());
            expectedPreset.push_back(text.substr(at, next - at));
            at = next + 1;
        }
        EXPECT_EQ(preselected, expectedPreset);
        EXPECT_EQ(tipShown, c.written == -1 && c.clicks.size() > 1);
        EXPECT_EQ(std::wstring(button->GetUserData().GetData()), c.userData);
        ASSERT_TRUE(Report());
        if (c.written < 0) {
            EXPECT_EQ(Commands(kProfileWrite).size(), writes);
            continue;
        }
        ASSERT_EQ(Commands(kProfileWrite).size(), writes + 1);
        stProfile expected = before;
        expected.joystick[b.side].curve[b.slot].nSwitchKey = uint8_t(c.written);
        EXPECT_EQ(Writes().back().joystick[0], expected.joystick[0]);
        EXPECT_EQ(Writes().back().joystick[1], expected.joystick[1]);
        EXPECT_EQ(ControllerProfile().joystick[b.side].curve[b.slot].nSwitchKey, c.written);
    }
}

// ---- rows by model

// Each row's part in the layout, by model column: Tolk, Fenk, Ambriel 2 SE and Vandrel, Ambriel 2 Pro,
// Fenk Hall, Torvy 2 and its receiver. S shown, H hidden, - untouched, P by protocol; a number is a height.
struct RowPart {
    const wchar_t* row;
    const char* parts[6];
};
const RowPart kRowParts[] = {
    {L"vlRockerDeadzoneLeft", {"S", "S", "S", "S", "S", "-"}},
    {L"hlTabLayoutBarRockerCurveLeft", {"S", "S", "S", "S", "S", "-"}},
    {L"vlRockerDeadzoneRight", {"S", "S", "S", "S", "S", "-"}},
    {L"hlTabLayoutBarRockerCurveRight", {"S", "S", "S", "S", "S", "-"}},
    {L"vl_rocker_center_left", {"H", "H", "H", "S", "S", "-"}},
    {L"vl_rocker_margin_left", {"H", "H", "H", "S", "S", "-"}},
    {L"vl_rocker_center_right", {"H", "H", "H", "S", "S", "-"}},
    {L"vl_rocker_margin_right", {"H", "H", "H", "S", "S", "-"}},
    {L"hl_left_rectangular_boundary_algorithm", {"H", "H", "S", "S", "H", "-"}},
    {L"hl_left_dfl_dynamic_filter", {"H", "H", "S", "S", "H", "-"}},
    {L"hl_left_dynamic_calibration", {"H", "S", "S", "S", "S", "-"}},
    {L"hl_right_rectangular_boundary_algorithm", {"H", "H", "S", "S", "H", "-"}},
    {L"hl_right_dfl_dynamic_filter", {"H", "H", "S", "S", "H", "-"}},
    {L"hl_right_dynamic_calibration", {"H", "S", "S", "S", "S", "-"}},
    {L"hl_rectangular_boundary_algorithm", {"H", "H", "S", "S", "H", "S"}},
    {L"hl_dfl_dynamic_filter", {"H", "H", "S", "S", "H", "H"}},
    {L"hl_dynamic_calibration", {"H", "H", "S", "S", "-", "H"}},
    {L"hlCaptureKey", {"P", "P", "P", "S", "S", "-"}},
    {L"vl_rocker_margin_left_Default", {"-", "-", "-", "-", "H", "-"}},
    {L"vl_rocker_margin_left_Curve_1", {"-", "-", "-", "-", "H", "-"}},
    {L"vl_rocker_margin_left_Curve_2", {"-", "-", "-", "-", "H", "-"}},
    {L"vl_rocker_margin_right_Default", {"-", "-", "-", "-", "H", "-"}},
    {L"vl_rocker_margin_right_Curve_1", {"-", "-", "-", "-", "H", "-"}},
    {L"vl_rocker_margin_right_Curve_2", {"-", "-", "-", "-", "H", "-"}},
};

// Whether the control shows once every tab above it shows its branch.
bool ShownInItsBranch(DuiLib::CControlUI* control) {
    for (DuiLib::CControlUI *child = control, *parent = control->GetParent(); parent;
         child = parent, parent = parent->GetParent())
        if (auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(parent)) tab->SelectItem(tab->GetItemIndex(child), false);
    return control->IsVisible();
}

struct ModelCase {
    int type, model, column; // column -1: a model without rows of its own
    int size, code;
};

TEST_P(StickSettings, TheRowsOfTheAdvancedEditorFollowTheModelItsImageSizeAndItsProtocol) {
    const ModelCase cases[] = {
        {DT_VORBO_SERIES, VEXO_TOLK, 0, 280, 0x36},         {DT_VORBO_SERIES, VEXO_TOLK, 0, 240, 0x35},
        {DT_VORBO_SERIES, VEXO_FENK, 1, 280, 0x36},         {DT_VORBO_SERIES, VEXO_AMBRIEL2_SE, 2, 240, 0x35},
        {DT_VORBO_SERIES, VEXO_VANDREL, 2, 484, 0x37},      {DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, 3, 484, 0x37},
        {DT_VORBO_SERIES, VEXO_FENK_HALL, 4, 280, 0x36},    {DT_VORBO_SERIES, VEXO_TORVY2, 5, 240, 0x34},
        {DT_VORBO_SERIES, VEXO_TORVY2_DONGLE, 5, 484, 0x37}, {DT_VORBO_SERIES, VEXO_PRILL, -1, 280, 0x36},
        {DT_VORBO_SERIES, VEXO_DEVICE_UNK, -1, 484, 0x37},  {DT_VORBO_SERIES, VEXO_AMBRIEL2_SE, 2, 240, 0x37},
        {1, VEXO_FENK, -2, 280, 0x36}, // not a controller in normal mode: nothing changes
    };
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const stGlobalParam kept = record;
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", " << c.size << " bytes, code " << c.code);
        record.nDeviceType = c.type;
        record.nDeviceSubType = c.model;
        record.nBaseProfileSize = c.size;
        record.nProtocolCode = c.code;
        const wchar_t* group = StickContainerFor(c.code);
        Group(group)->SetVisible(true);
        Group(c.code == 0x37 ? L"vlJoystick_v36" : L"vlJoystick_v37")->SetVisible(false);
        const bool compactByCode = c.code == 0x34 || c.code == 0x35;
        auto expected = [&](const RowPart& r, bool start) {
            std::string part = c.column >= 0 ? r.parts[c.column] : "-";
            if (part == "P") part = compactByCode ? "H" : "S";
            return part == "S" || (part == "-" && start);
        };
        // Rows start hidden, then visible, so that a row left untouched shows in both runs.
        for (bool start : {false, true}) {
            for (const RowPart& r : kRowParts) In(group, r.row)->SetVisible(start);
            for (const wchar_t* r : {L"vlRockerCurveAreaLeft", L"vlRockerCurveAreaRight"}) In(group, r)->SetFixedHeight(7);
            for (const wchar_t* r : {L"vlMotorShakeAdjust_LeftGrip", L"vlMotorShakeAdjust_RightGrip"})
                m_window->m_PaintManager.FindControl(r)->SetVisible(start);
            Settings()->SwitchDeviceUI();
            for (const RowPart& r : kRowParts) {
                DuiLib::CControlUI* row = In(group, r.row);
                // A row inside another row shows only when that one does.
                bool shown = expected(r, start);
                for (DuiLib::CControlUI* up = row->GetParent(); up; up = up->GetParent())
                    for (const RowPart& outer : kRowParts)
                        if (up->GetName() == outer.row) shown = shown && expected(outer, start);
                EXPECT_EQ(ShownInItsBranch(row), shown) << platform::win32::WideToUtf8(r.row) << " from " << start;
            }
            // The image size and then the protocol decide the curve areas and the grip rows last, over
            // what the model set (850 for the Fenk Hall never stays).
            int height = 7;
            bool grips = start;
            if (c.type == DT_VORBO_SERIES) {
                height = compactByCode ? 430 : 1000;
                grips = !compactByCode;
            }
            for (const wchar_t* r : {L"vlRockerCurveAreaLeft", L"vlRockerCurveAreaRight"}) {
                DuiLib::CControlUI* area = In(group, r);
                EXPECT_EQ(area->GetFixedHeight(), height) << platform::win32::WideToUtf8(r);
                if (height != 7) {
                    EXPECT_EQ(area->GetMinHeight(), height);
                    EXPECT_EQ(area->GetMaxHeight(), 2 * height);
                }
            }
            for (const wchar_t* r : {L"vlMotorShakeAdjust_LeftGrip", L"vlMotorShakeAdjust_RightGrip"})
                EXPECT_EQ(ShownInItsBranch(m_window->m_PaintManager.FindControl(r)), grips) << platform::win32::WideToUtf8(r);
        }
    }
    record = kept;
    ShowGroup();
}

// ---- a controller of the other form

class StickReplug : public StickSettings {};

TEST_P(StickReplug, AfterAReplugWithA484ByteControllerItsStickAreaIsShownAndEditsReachItsProfile) {
    // An edit on the 280-byte controller first.
    ChooseStick(1);
    Option(L"checkBox_dfl_dynamic_filter")->Selected(!Option(L"checkBox_dfl_dynamic_filter")->IsSelected());
    ASSERT_TRUE(PumpUntilWrites(1));
    const std::wstring oldCentre = TextOf(Shown(Page(1, 1)->Names().centerEdit));

    const int arrivals = m_watch.arrivals, removals = m_watch.removals;
    const int connections = g_freed[0xE1];
    // The reports of the first controller are all in: the next ones count from here.
    ASSERT_TRUE(Pump([&] { return AllReportsAnswered(); }));
    m_requestsCleared += Commands(kProfileRead).size();
    m_sim->Unplug();
    ASSERT_TRUE(Pump([&] { return m_watch.removals > removals; }));
    m_sim.reset();
    auto model = ModelByUsbId(kForms[1].vendorId, kForms[1].productId);
    ASSERT_TRUE(model.has_value());
    m_sim = std::make_unique<SimController>(m_testbed, *model);
    m_protocol = 0x37;
    ASSERT_TRUE(Pump([&] { return m_watch.arrivals > arrivals && g_freed[0xE1] > connections; }));
    ASSERT_TRUE(Pump([&] {
        DuiLib::CControlUI* connect = m_window->m_PaintManager.FindControl(L"btn_connect_device");
        return CGlobal::GetInstance()->GetProtocolCode() == 0x37 && (!connect || connect->IsEnabled());
    }));
    EXPECT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nBaseProfileSize, 484);
    stProfile start = ControllerProfile();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) start.joystick[i].curve[j].ptCurve[0] = {30 + i * 3 + j, 0};
    LoadIntoController(start);
    ASSERT_TRUE(Pump([&] { return AllReportsAnswered(); }));
    m_requestsCleared += Commands(kProfileRead).size();
    m_sim->ClearRecords();

    // The user opens the editor: the 484-byte area is the one shown, on the left stick.
    auto* main = dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(L"tabLayoutMain"));
    main->SelectItem(0);
    m_host.PumpUntilIdle();
    main->SelectItem(2);
    DuiLib::CControlUI* area37 = Group(L"vlJoystick_v37");
    ASSERT_TRUE(Pump([&] { return area37->IsVisible() && !Group(L"vlJoystick_v36")->IsVisible(); }));
    ASSERT_TRUE(RequestsSettled(0));
    ASSERT_TRUE(Report());
    auto v37 = [&](const std::wstring& name) { return In(L"vlJoystick_v37", name); };
    EXPECT_TRUE(dynamic_cast<DuiLib::COptionUI*>(v37(L"optionJoystickLeft"))->IsSelected());
    EXPECT_EQ(TextOf(v37(Page(1, 1)->Names().centerEdit)), L"34");

    // Edits of the right stick: an option, a switch key and a curve slot's centre.
    dynamic_cast<DuiLib::COptionUI*>(v37(L"optionJoystickRight"))->Selected(true);
    m_host.PumpUntilIdle();
    ASSERT_TRUE(Report());
    auto* filter = dynamic_cast<DuiLib::COptionUI*>(v37(L"checkBox_dfl_dynamic_filter"));
    filter->Selected(!filter->IsSelected());
    ASSERT_TRUE(PumpUntilWrites(1));
    m_answers.push_back({false, 0, [](DuiLib::WindowImplBase& dialog) {
                             dynamic_cast<DuiLib::COptionUI*>(dialog.m_PaintManager.FindControl(L"option_M3"))->Activate();
                         }});
    Notify(v37(L"btnSelectCurve1Key_Right"), L"click");
    ASSERT_TRUE(Pump([&] { return m_answers.empty(); }));
    ASSERT_TRUE(PumpUntilWrites(2));
    DuiLib::CControlUI* centre = v37(Page(1, 1)->Names().centerEdit);
    centre->SetText(L"-12");
    Notify(centre, L"killfocus");
    ASSERT_TRUE(PumpUntilWrites(3));
    ASSERT_TRUE(Report());

    stProfile expected = start;
    expected.joystick[1].bDynamicFilter = start.joystick[1].bDynamicFilter ? 0 : 1;
    expected.joystick[1].curve[1].nSwitchKey = 25;
    expected.joystick[1].curve[1].ptCurve[0] = {0, 12};
    const stProfile stored = ControllerProfile();
    // The curve's points are re-placed inside its limit lines by the centre's change.
    expected.joystick[1].curve[1].ptCurve[1] = stored.joystick[1].curve[1].ptCurve[1];
    expected.joystick[1].curve[1].ptCurve[2] = stored.joystick[1].curve[1].ptCurve[2];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(stored.joystick[i].curve[j], expected.joystick[i].curve[j]) << i << j;
        for (int o = 0; o < 5; ++o) EXPECT_EQ(stored.joystick[i].*kOptionFields[o], expected.joystick[i].*kOptionFields[o]) << i << o;
    }
    EXPECT_EQ(stored.motion, expected.motion);
    // The 280-byte area is as the first controller left it.
    EXPECT_EQ(TextOf(In(L"vlJoystick_v36", Page(1, 1)->Names().centerEdit)), oldCentre);
}

INSTANTIATE_TEST_SUITE_P(BothProfileForms, StickSettings, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(From280Bytes, StickReplug, ::testing::Values(kForms[0]),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
