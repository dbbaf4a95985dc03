// The six stick curve pages in the modern window over the real skin, against libTarnox and a simulated
// controller of each profile form: 280 bytes (protocol 0x36) and 484 bytes (0x37). The skin holds the
// stick area once per protocol with the same names; every test finds its controls in the group of the
// connected protocol and fails when a fill, an edit or a capture lands in the other copy.
#include "stick_pages_fixture.h"

namespace {

using namespace stick_test;

class CurvePages : public StickPages {};

const CStickCurvePage::stNames& NamesOf(CStickCurvePage* page) {
    return page->Names();
}

TEST_P(CurvePages, OneReportRefillsAllSixPagesEachFromItsOwnSlotInTheConnectedGroup) {
    if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
        auto* left = dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystickLeft"));
        ASSERT_NE(left, nullptr);
        left->SelectItem(1);
        m_host.PumpUntilIdle();
        const std::string path = std::string(dir) + "/curve_page_" + GetParam().name + ".png";
        EXPECT_TRUE(m_host.WritePng(m_hWnd, path.c_str()));
    }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "stick " << i << " slot " << j);
            const auto& n = NamesOf(Page(i, j));
            const int k = i * 3 + j;
            EXPECT_EQ(TextOf(Shown(n.centerEdit)), std::to_wstring(10 + k));
            EXPECT_EQ(TextOf(Shown(n.marginEdit)), std::to_wstring(-10 + -k));
            // The copy of the other protocol is never touched.
            EXPECT_EQ(TextOf(Hidden(n.centerEdit)), L"");
            EXPECT_EQ(TextOf(Hidden(n.marginEdit)), L"");
            if (!Extended()) continue;
            EXPECT_EQ(TextOf(Shown(n.stabilization)), std::to_wstring(1 + k));
            EXPECT_EQ(TextOf(Shown(n.offsetX)), std::to_wstring(5 * k));
            EXPECT_EQ(TextOf(Shown(n.offsetY)), std::to_wstring(-5 * k));
            for (int d = 0; d < 4; ++d) {
                const int percent = 20 + 10 * i + 3 * j + d;
                EXPECT_EQ(TextOf(Shown(n.percentButton[d])), std::to_wstring(percent) + L"%");
                EXPECT_EQ(Attr(Shown(n.percentButton[d]), L"iPercent"), std::to_wstring(percent));
                EXPECT_EQ(Attr(Shown(n.percentEdit[d]), L"iOriginalValue"), std::to_wstring(percent));
            }
            EXPECT_EQ(Attr(Hidden(n.percentButton[0]), L"iPercent"), L"");
        }
}

struct FillCase {
    stPoint center, margin;
    int8_t stabilization;
    const wchar_t *centerShown, *marginShown, *stabilizationShown;
};

TEST_P(CurvePages, TheFillShowsCentreMarginAndStabilisationAsSignedValues) {
    const FillCase cases[] = {
        {{0, 0}, {100, 100}, 3, L"0", L"0", L"-3"},
        {{0, 15}, {100, 80}, -10, L"-15", L"-20", L"10"},
        {{12, 7}, {95, 80}, 0, L"12", L"5", L"0"},
    };
    const auto& n = NamesOf(Page(0, 1));
    for (const FillCase& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.centerShown));
        stProfile profile = ControllerProfile();
        profile.joystick[0].curve[1].ptCurve[0] = c.center;
        profile.joystick[0].curve[1].ptCurve[3] = c.margin;
        profile.joystick[0].curve[1].nStabilization = c.stabilization;
        LoadIntoController(profile);
        ASSERT_TRUE(Report());
        EXPECT_EQ(TextOf(Shown(n.centerEdit)), c.centerShown);
        EXPECT_EQ(TextOf(Shown(n.marginEdit)), c.marginShown);
        if (!Extended()) continue;
        EXPECT_EQ(TextOf(Shown(n.stabilization)), c.stabilizationShown);
        EXPECT_EQ(Attr(Shown(n.stabilization), L"iOriginalValue"), c.stabilizationShown);
    }
}

struct EditCase {
    const char* what;
    int side, slot;
    std::wstring CStickCurvePage::stNames::*edit; // null: a percent edit
    int direction;
    const wchar_t* entry;
    std::function<void(stJoystickCurve&)> expect; // the slot as it must be written
};

TEST_P(CurvePages, EachEditWritesItsOwnFieldOfItsOwnSlotAndNothingElse) {
    using N = CStickCurvePage::stNames;
    const EditCase cases[] = {
        {"centre dead zone", 1, 2, &N::centerEdit, 0, L"20", [](stJoystickCurve& s) { s.ptCurve[0] = {20, 0}; }},
        {"compensation, spaces around", 0, 0, &N::centerEdit, 0, L"  -15 ",
         [](stJoystickCurve& s) { s.ptCurve[0] = {0, 15}; }},
        {"outer dead zone", 0, 2, &N::marginEdit, 0, L"5", [](stJoystickCurve& s) { s.ptCurve[3] = {95, 100}; }},
        {"output limit", 1, 0, &N::marginEdit, 0, L"-10", [](stJoystickCurve& s) { s.ptCurve[3] = {100, 90}; }},
        {"stabilisation, negated", 1, 1, &N::stabilization, 0, L"3", [](stJoystickCurve& s) { s.nStabilization = -3; }},
        {"plus sign", 0, 1, &N::stabilization, 0, L"+7", [](stJoystickCurve& s) { s.nStabilization = -7; }},
        {"offset x", 0, 1, &N::offsetX, 0, L"250", [](stJoystickCurve& s) { s.ptCenterOffset.x = 250; }},
        {"offset y, leading zeros", 1, 2, &N::offsetY, 0, L"-007", [](stJoystickCurve& s) { s.ptCenterOffset.y = -7; }},
        {"down threshold", 1, 0, nullptr, 1, L"35", [](stJoystickCurve& s) { s.directional[1].nPercent = 35; }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool pointsOnly = c.edit == &N::centerEdit || c.edit == &N::marginEdit;
        if (!pointsOnly && !Extended()) continue;
        ASSERT_TRUE(Report());
        const stProfile before = ControllerProfile();
        const size_t writes = Commands(kProfileWrite).size();
        const auto& n = NamesOf(Page(c.side, c.slot));
        Enter(c.edit ? n.*c.edit : n.percentEdit[c.direction], c.entry);
        ASSERT_TRUE(PumpUntilWrites(writes + 1));
        const stProfile written = Writes().back();
        stProfile expected = before;
        c.expect(expected.joystick[c.side].curve[c.slot]);
        // The curve's points are re-placed inside its limit lines by a centre or margin change.
        expected.joystick[c.side].curve[c.slot].ptCurve[1] = written.joystick[c.side].curve[c.slot].ptCurve[1];
        expected.joystick[c.side].curve[c.slot].ptCurve[2] = written.joystick[c.side].curve[c.slot].ptCurve[2];
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(written.joystick[i].curve[j], expected.joystick[i].curve[j]) << "stick " << i << " slot " << j;
        EXPECT_TRUE(Pump([&] { return ControllerProfile().joystick[c.side].curve[c.slot] ==
                                      written.joystick[c.side].curve[c.slot]; }));
        // Only one write per edit.
        ASSERT_TRUE(Report());
        EXPECT_EQ(Commands(kProfileWrite).size(), writes + 1);
    }
}

TEST_P(CurvePages, EntriesThatAreNoIntegerOrOutOfRangeShowTheRangeAndRestoreTheLastValue) {
    const auto& n = NamesOf(Page(0, 1));
    const struct {
        const wchar_t* entry;
        const wchar_t* tip;
    } cases[] = {{L"abc", L"No_Digital_Tip_text"}, {L"2.5", L"No_Digital_Tip_text"}, {L"+-3", L"No_Digital_Tip_text"},
                 {L"", L"No_Digital_Tip_text"},    {L"11", L"Digital_OutOfRange_Tip_text"},
                 {L"-11", L"Digital_OutOfRange_Tip_text"}};
    const std::wstring original = TextOf(Shown(n.stabilization));
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.entry));
        m_answers.push_back({true, 0});
        const int toasts = m_dialogs[true];
        Enter(n.stabilization, c.entry);
        ASSERT_TRUE(Pump([&] { return m_dialogs[true] > toasts; }));
        EXPECT_EQ(TextOf(Shown(n.stabilization)), original);
    }
    // The centre edit checks on leaving through its save button.
    m_answers.push_back({true, 0});
    const int toasts = m_dialogs[true];
    Enter(n.centerEdit, L"x1");
    ASSERT_TRUE(Pump([&] { return m_dialogs[true] > toasts; }));
    EXPECT_EQ(TextOf(Shown(n.centerEdit)), L"11");
    ASSERT_TRUE(Report());
    EXPECT_TRUE(Commands(kProfileWrite).empty());
}

TEST_P(CurvePages, LeavingAnEditUnchangedWritesNothing) {
    const auto& n = NamesOf(Page(1, 1));
    for (const std::wstring* edit : {&n.centerEdit, &n.marginEdit, &n.stabilization, &n.offsetX, &n.percentEdit[2]})
        Enter(*edit, TextOf(Shown(*edit)));
    m_host.PumpUntilIdle();
    ASSERT_TRUE(Report());
    EXPECT_TRUE(Commands(kProfileWrite).empty());
    // A changed value written once is the value a second leave compares with.
    Enter(n.offsetX, L"40");
    ASSERT_TRUE(PumpUntilWrites(1));
    Enter(n.offsetX, L"40");
    ASSERT_TRUE(Report());
    EXPECT_EQ(Commands(kProfileWrite).size(), 1u);
}

TEST_P(CurvePages, StepButtonsMoveTheSliderByItsStepWithinItsRange) {
    const auto& n = NamesOf(Page(0, 0));
    auto* slider = dynamic_cast<CTwoWaySliderUI*>(Shown(n.centerSlider));
    ASSERT_NE(slider, nullptr);
    Notify(Shown(n.centerAdd), L"click");
    ASSERT_TRUE(PumpUntilWrites(1));
    EXPECT_EQ(Writes().back().joystick[0].curve[0].ptCurve[0], (stPoint{11, 0}));
    EXPECT_EQ(TextOf(Shown(n.centerEdit)), L"11");
    Notify(Shown(n.centerSubtract), L"click");
    Notify(Shown(n.centerSubtract), L"click");
    ASSERT_TRUE(PumpUntilWrites(3));
    EXPECT_EQ(Writes().back().joystick[0].curve[0].ptCurve[0], (stPoint{9, 0}));
    // At the top of the full range the add button does nothing at all.
    slider->SetMaxSlidValue(slider->GetMaxValue());
    slider->SetSlideValue(slider->GetMaxValue(), false);
    Notify(Shown(n.centerAdd), L"click");
    ASSERT_TRUE(Report());
    EXPECT_EQ(Commands(kProfileWrite).size(), 3u);
}

TEST_P(CurvePages, AMissingCurveControlKeepsTheProfilesPoints) {
    const auto& n = NamesOf(Page(0, 2));
    DuiLib::CControlUI* curve = Shown(n.curve);
    ASSERT_NE(curve, nullptr);
    auto* parent = dynamic_cast<DuiLib::CContainerUI*>(curve->GetParent());
    ASSERT_NE(parent, nullptr);
    // The other group's copy would be found next; it goes too.
    DuiLib::CControlUI* other = Hidden(n.curve);
    parent->Remove(curve);
    dynamic_cast<DuiLib::CContainerUI*>(other->GetParent())->Remove(other);
    TakeSkinLookupMisses();
    const stPoint a = ControllerProfile().joystick[0].curve[2].ptCurve[1];
    const stPoint b = ControllerProfile().joystick[0].curve[2].ptCurve[2];
    Enter(n.centerEdit, L"-20");
    ASSERT_TRUE(PumpUntilWrites(1));
    EXPECT_EQ(Writes().back().joystick[0].curve[2].ptCurve[0], (stPoint{0, 20}));
    EXPECT_EQ(Writes().back().joystick[0].curve[2].ptCurve[1], a);
    EXPECT_EQ(Writes().back().joystick[0].curve[2].ptCurve[2], b);
}

TEST_P(CurvePages, APercentEntryWritesTheThresholdAndACancelledOneNothing) {
    const auto& n = NamesOf(Page(1, 0));
    m_answers.push_back({false, kDigitalBoxCancelled});
    Notify(Shown(n.percentButton[0]), L"click");
    const std::wstring shown = TextOf(Shown(n.percentButton[0]));
    EXPECT_EQ(shown, Extended() ? L"30%" : L"0%");
    m_answers.push_back({false, 0});
    Notify(Shown(n.percentButton[3]), L"click");
    ASSERT_TRUE(PumpUntilWrites(1));
    EXPECT_EQ(TextOf(Shown(n.percentButton[3])), L"0%");
    if (Extended()) {
        EXPECT_EQ(Writes().back().joystick[1].curve[0].directional[3].nPercent, 0);
        EXPECT_EQ(Writes().back().joystick[1].curve[0].directional[0].nPercent, 30);
    }
    ASSERT_TRUE(Report());
    EXPECT_EQ(Commands(kProfileWrite).size(), 1u);
}

struct CaptureCase {
    const char* what;
    std::vector<WPARAM> keys;
    std::vector<int> bound;
};

TEST_P(CurvePages, AKeyboardCaptureTakesUpToThreeKeysWithOneModifierFirst) {
    const CaptureCase cases[] = {
        {"the fourth key is too many", {'A', 'B', 'C'}, {65, 66}},
        {"the third key ends it", {VK_LCONTROL, 'A', 'B'}, {162, 65, 66}},
        {"the modifier goes first", {'A', VK_SHIFT}, {160, 65}},
        {"one modifier at most", {VK_SHIFT, VK_CONTROL}, {160}},
        {"the generic Alt is the left one", {VK_MENU}, {164}},
    };
    FakeClock clock(GetTickCount64());
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& n = NamesOf(Page(0, 1));
        auto* box = dynamic_cast<DuiLib::CCheckBoxUI*>(Shown(n.captureBox[2]));
        ASSERT_NE(box, nullptr);
        const std::wstring hiddenKeys = Attr(Hidden(n.captureBox[2]), L"KeyIndexs");
        const size_t writes = Commands(kProfileWrite).size();
        box->Selected(true);
        EXPECT_EQ(Attr(box, L"KeyType"), L"-1");
        for (WPARAM key : c.keys) SendMessageW(m_hWnd, WM_KEYDOWN, key, 0);
        // What the capture took shows at once; the end comes with the capture-end tick.
        clock.Advance(150);
        ASSERT_TRUE(Pump([&] { return !box->IsSelected(); }));
        ASSERT_TRUE(PumpUntilWrites(writes + 1));
        // The read-back refills the box from the controller; the other group's copy stays.
        ASSERT_TRUE(Pump([&] { return !Commands(kProfileRead).empty() && AllReportsAnswered(); }));
        if (Extended()) {
            const stKeyMap written = Writes().back().joystick[0].curve[1].directional[2].key;
            EXPECT_EQ(written.nMapType, 1);
            EXPECT_EQ(written.vecKeys, c.bound);
            EXPECT_EQ(Writes().back().joystick[0].curve[1].directional[2].nPercent, 20 + 3 + 2);
            EXPECT_EQ(Attr(box, L"KeyType"), L"1");
        }
        EXPECT_EQ(Attr(Hidden(n.captureBox[2]), L"KeyIndexs"), hiddenKeys);
    }
}

TEST_P(CurvePages, AControllerCaptureTakesButtonsInBitOrderAndTheStickGestureClears) {
    FakeClock clock(GetTickCount64());
    const auto& n = NamesOf(Page(1, 2));
    auto* box = dynamic_cast<DuiLib::CCheckBoxUI*>(Shown(n.captureBox[0]));
    ASSERT_NE(box, nullptr);
    box->Selected(true);
    SimController::InputState state;
    state.keys = (1u << 13) | (1u << 2);
    m_sim->SendInputReport(state);
    ASSERT_TRUE(Pump([&] { return Attr(box, L"KeyType") == L"0"; }));
    // A keyboard key does not join controller buttons.
    SendMessageW(m_hWnd, WM_KEYDOWN, 'A', 0);
    clock.Advance(150);
    ASSERT_TRUE(Pump([&] { return !box->IsSelected(); }));
    EXPECT_EQ(Attr(box, L"KeyIndexs"), std::to_wstring(CProfileAdaptor::Transform2AppKey(1u << 2)) + L"[||||]" +
                                           std::to_wstring(CProfileAdaptor::Transform2AppKey(1u << 13)));
    ASSERT_TRUE(PumpUntilWrites(1));
    if (Extended()) {
        const stKeyMap written = Writes().back().joystick[1].curve[2].directional[0].key;
        EXPECT_EQ(written.nMapType, 0);
        EXPECT_EQ(written.vecKeys, (std::vector<int>{CProfileAdaptor::Transform2AppKey(1u << 2),
                                                     CProfileAdaptor::Transform2AppKey(1u << 13)}));
    }

    // The left stick pushed to 80 % ends a capture with a cleared binding; just below does nothing.
    box->Selected(true);
    state = {};
    state.ly = 26213;
    // The window frees each controller report (A5 20 02 ...) after every page has seen it.
    const int reports = g_freed[0x02];
    m_sim->SendInputReport(state);
    ASSERT_TRUE(Pump([&] { return g_freed[0x02] > reports; }));
    testwin::Drain();
    EXPECT_TRUE(box->IsSelected());
    state.ly = 26214;
    m_sim->SendInputReport(state);
    ASSERT_TRUE(Pump([&] { return !box->IsSelected(); }));
    EXPECT_EQ(Attr(box, L"KeyIndexs"), L"-1");
    ASSERT_TRUE(PumpUntilWrites(2));
    if (Extended()) {
        EXPECT_EQ(Writes().back().joystick[1].curve[2].directional[0].key.vecKeys, (std::vector<int>{-1}));
        EXPECT_EQ(Writes().back().joystick[1].curve[2].directional[0].key.nMapType, 0);
    }
}

TEST_P(CurvePages, AnIdleCaptureEndsAfterTwoSecondsAcrossTheTickCountersWrap) {
    // Half a second before the 32-bit tick count wraps.
    const ULONGLONG now = GetTickCount64();
    ULONGLONG start = (now | 0xFFFFFFFFull) - 499;
    if (start < now) start += 1ull << 32;
    FakeClock clock(start);
    const auto& n = NamesOf(Page(0, 0));
    auto* box = dynamic_cast<DuiLib::CCheckBoxUI*>(Shown(n.captureBox[1]));
    ASSERT_NE(box, nullptr);
    const stKeyMap before = ControllerProfile().joystick[0].curve[0].directional[1].key;
    box->Selected(true);
    const int ticks = m_watch.ticks[CStickCurvePage::kCaptureTimeoutTimer];
    clock.Advance(1500);
    ASSERT_TRUE(Pump([&] { return m_watch.ticks[CStickCurvePage::kCaptureTimeoutTimer] > ticks; }));
    testwin::Drain();
    EXPECT_TRUE(box->IsSelected()) << "ended before its time";
    clock.Advance(1000);
    ASSERT_TRUE(Pump([&] { return !box->IsSelected(); }));
    // Nothing taken: the profile is applied unchanged and read back.
    ASSERT_TRUE(PumpUntilWrites(1));
    EXPECT_EQ(Writes().back().joystick[0].curve[0].directional[1].key, before);
    ASSERT_TRUE(Pump([&] { return !Commands(kProfileRead).empty(); }));
}

TEST_P(CurvePages, TestModeStaysOnUntilTheLastOfTwoCapturesEnds) {
    auto modes = [&] {
        std::vector<uint8_t> out;
        for (const Bytes& c : Commands(kTestMode)) out.push_back(c[3]);
        return out;
    };
    auto* first = dynamic_cast<DuiLib::CCheckBoxUI*>(Shown(NamesOf(Page(0, 1)).captureBox[0]));
    auto* second = dynamic_cast<DuiLib::CCheckBoxUI*>(Shown(NamesOf(Page(1, 1)).captureBox[3]));
    ASSERT_TRUE(first && second);
    first->Selected(true);
    second->Selected(true);
    first->Selected(false);
    ASSERT_TRUE(PumpUntilWrites(1));
    ASSERT_TRUE(Report());
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1}));
    second->Selected(false);
    ASSERT_TRUE(Pump([&] { return modes().size() == 2; }));
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1, 0}));
}

TEST_P(CurvePages, AReportAskedForBeforeAnEditButAnsweredAfterItNeverRevertsTheEdit) {
    const auto& n = NamesOf(Page(0, 1));
    // The next report is answered late, with what the controller held when it was asked.
    // Late enough to be still unanswered when the edit is made, however slow the machine.
    m_sim->Script(kProfileRead, Reaction::Answer(std::chrono::milliseconds(3000)));
    auto* button = Shown(n.keyButton[1]);
    ASSERT_NE(button, nullptr);
    Notify(button, L"keymapsave");
    Enter(n.marginEdit, L"4");
    ASSERT_TRUE(PumpUntilWrites(2));
    ASSERT_TRUE(Pump([&] { return Commands(kProfileRead).size() >= 2 && AllReportsAnswered(); }));
    testwin::Drain();
    EXPECT_EQ(TextOf(Shown(n.marginEdit)), L"4");
    EXPECT_EQ(ControllerProfile().joystick[0].curve[1].ptCurve[3], (stPoint{96, 100}));
    ASSERT_TRUE(Report());
    EXPECT_EQ(TextOf(Shown(n.marginEdit)), L"4");
}

TEST_P(CurvePages, OnlyThePageShownIsCurrentAndTakesTheFocusOnAPageSwitch) {
    auto* stick = dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystick"));
    auto* left = dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystickLeft"));
    auto* right = dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystickRight"));
    ASSERT_TRUE(stick && left && right);
    const struct {
        int stick, left, right;
        int currentSide, currentSlot; // -1: none
    } cases[] = {{0, 0, 2, 0, 0}, {0, 2, 1, 0, 2}, {1, 2, 1, 1, 1}, {1, 0, 0, 1, 0}};
    for (const auto& c : cases) {
        stick->SelectItem(c.stick);
        left->SelectItem(c.left);
        right->SelectItem(c.right);
        m_host.PumpUntilIdle();
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(Page(i, j)->IsCurrentPage(), i == c.currentSide && j == c.currentSlot)
                    << "tabs " << c.stick << c.left << c.right << ", page " << i << j;
        PostMessageW(m_hWnd, WM_PageSwitch, 0, 0);
        DuiLib::CControlUI* expected = Shown(NamesOf(Page(c.currentSide, c.currentSlot)).centerEdit);
        ASSERT_TRUE(Pump([&] { return m_window->m_PaintManager.GetFocus() == expected; }));
    }
}

TEST_P(CurvePages, EveryNameOfEveryPageIsInBothStickGroups) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const auto& n = NamesOf(Page(i, j));
            std::vector<std::wstring> names = {n.centerSlider, n.marginSlider, n.centerEdit, n.marginEdit,
                                               n.centerSave, n.marginSave, n.centerAdd, n.centerSubtract,
                                               n.marginAdd, n.marginSubtract, n.curve, n.stabilization,
                                               n.offsetX, n.offsetY, n.label};
            for (int d = 0; d < 4; ++d)
                for (const std::wstring& name : {n.percentButton[d], n.percentEdit[d], n.captureBox[d], n.keyButton[d]})
                    names.push_back(name);
            for (const wchar_t* group : {L"vlJoystick_v36", L"vlJoystick_v37"})
                for (const std::wstring& name : names) {
                    DuiLib::CControlUI* control = In(group, name);
                    if (!control) continue;
                    // The page the control's notifications go to is its own.
                    DuiLib::CControlUI* owner = control;
                    while (owner && owner->GetVirtualWnd().IsEmpty()) owner = owner->GetParent();
                    ASSERT_NE(owner, nullptr) << platform::win32::WideToUtf8(name);
                    EXPECT_STRCASEEQ(platform::win32::WideToUtf8(owner->GetVirtualWnd().GetData()).c_str(),
                                     platform::win32::WideToUtf8(kPageNames[i][j]).c_str());
                }
        }
}

TEST_P(CurvePages, ABindingIsKeptAsAttributesOfItsControlAndReadBack) {
    CStickCurvePage* page = Page(0, 0);
    const std::wstring& box = NamesOf(page).captureBox[3];
    const struct {
        const char* what;
        int type;
        std::vector<int> keys;
        bool turbo;
        const wchar_t *indexes, *type_, *turboValue;
        std::wstring text;
    } cases[] = {
        {"keyboard keys", 1, {17, 65}, false, L"17[||||]65", L"1", L"0", GetKeyboardKeyName(17) + L"+" + GetKeyboardKeyName(65)},
        {"controller keys with turbo", 0, {2}, true, L"2", L"0", L"1", GetPadKeyName(2)},
        {"no keys", 1, {}, false, L"", L"1", L"0", L""},
        {"a type without names", 5, {3, 4}, false, L"3[||||]4", L"5", L"0", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->SetControlKeymap(box, 7, c.type, c.keys, c.turbo);
        DuiLib::CControlUI* control = Shown(box);
        EXPECT_EQ(Attr(control, L"KeyIndexs"), c.indexes);
        EXPECT_EQ(Attr(control, L"KeyType"), c.type_);
        EXPECT_EQ(Attr(control, L"bTurbo"), c.turboValue);
        EXPECT_EQ(Attr(control, L"iDefaultKey"), L"7");
        EXPECT_EQ(TextOf(control), c.text);
        EXPECT_EQ(std::wstring(control->GetToolTip().GetData()), c.text);
        EXPECT_EQ(std::wstring(control->GetBkImage().GetData()),
                  c.turbo ? L"file='UI\\Turbo.png' dest='2,2,12,18' " : L"");
        int nKey = -5, type = -5;
        bool turbo = !c.turbo;
        std::vector<int> keys = {99};
        page->GetControlKeymap(box, nKey, type, keys, turbo);
        EXPECT_EQ(nKey, 7);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(turbo, c.turbo);
        // Without codes the list passed in stays as it was.
        EXPECT_EQ(keys, c.keys.empty() ? std::vector<int>{99} : c.keys);
    }
    // Empty parts between separators are dropped.
    Shown(box)->RemoveCustomAttribute(L"KeyIndexs");
    Shown(box)->AddCustomAttribute(L"KeyIndexs", L"3[||||][||||]5");
    int nKey = 0, type = 0;
    bool turbo = false;
    std::vector<int> keys;
    page->GetControlKeymap(box, nKey, type, keys, turbo);
    EXPECT_EQ(keys, (std::vector<int>{3, 5}));
}

TEST_P(CurvePages, PluggingInShowsCaptureBoxesForModelZeroAndKeyButtonsForTheOthers) {
    const struct {
        int type, model;
        bool boxes, buttons; // visible afterwards
    } cases[] = {{DT_VORBO_SERIES, VEXO_DEVICE_UNK, true, false},
                 {DT_VORBO_SERIES, VEXO_FENK_HALL, false, true},
                 {1, VEXO_DEVICE_UNK, false, true}}; // not a controller: nothing changes
    // The page's tab is shown, so that its controls can be.
    dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystick"))->SelectItem(1);
    dynamic_cast<DuiLib::CTabLayoutUI*>(Shown(L"tabLayoutAdvanceConfigJoystickRight"))->SelectItem(1);
    stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
    const int keptType = param.nDeviceType, keptModel = param.nDeviceSubType;
    for (const auto& c : cases) {
        param.nDeviceType = c.type;
        param.nDeviceSubType = c.model;
        BOOL handled = FALSE;
        CStickCurvePage* page = Page(1, 1);
        page->HandleCustomMessage(WM_PLUGDEVICE, 0, 0, handled);
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(Shown(NamesOf(page).captureBox[d])->IsVisible(), c.boxes) << c.type << " " << c.model;
            EXPECT_EQ(Shown(NamesOf(page).keyButton[d])->IsVisible(), c.buttons) << c.type << " " << c.model;
        }
    }
    param.nDeviceType = keptType;
    param.nDeviceSubType = keptModel;
}

TEST_P(CurvePages, TheControllersInPlaceEditingPreviewsAndTheCurvesDropWritesItsPoints) {
    const auto& n = NamesOf(Page(0, 1));
    auto* preview = dynamic_cast<CJoystickCompensationDeadzoneUI*>(Shown(L"JoystickCompensationDeadzoneCtrl"));
    ASSERT_NE(preview, nullptr);
    Shown(n.centerEdit)->SetText(L"25");
    Notify(Shown(n.centerEdit), L"ValueChangedByGamepad");
    EXPECT_EQ(preview->GetValue(), 25);
    Shown(n.marginEdit)->SetText(L"-8");
    Notify(Shown(n.marginEdit), L"ValueRestoredByGamepad");
    EXPECT_EQ(preview->GetValue2(), -8);
    Notify(Shown(n.centerEdit), L"ValueConfirmedByGamepad");
    // The previews write nothing.
    ASSERT_TRUE(Report());
    EXPECT_TRUE(Commands(kProfileWrite).empty());
    // A drop of the curve carries point A in wParam and B in lParam, x low and y high.
    Notify(Shown(n.curve), L"valuechanged", (40u << 16) | 30u, (75u << 16) | 60u);
    ASSERT_TRUE(PumpUntilWrites(1));
    EXPECT_EQ(Writes().back().joystick[0].curve[1].ptCurve[1], (stPoint{30, 40}));
    EXPECT_EQ(Writes().back().joystick[0].curve[1].ptCurve[2], (stPoint{60, 75}));
}

// Directional triggers exist only in the 484-byte image.
class ExtendedCurvePages : public CurvePages {};

TEST_P(ExtendedCurvePages, AKeyPickedOnAKeyButtonChangesOnlyItsDirectionsKeysAndIsReadBack) {
    const auto& n = NamesOf(Page(1, 2));
    auto* button = dynamic_cast<CKeymapSelBtnUI*>(Shown(n.keyButton[2]));
    ASSERT_NE(button, nullptr);
    const stProfile before = ControllerProfile();
    button->SetKeymap(1, {162, 65});
    Notify(button, L"keymapsave");
    ASSERT_TRUE(PumpUntilWrites(1));
    stProfile expected = before;
    expected.joystick[1].curve[2].directional[2].key.nMapType = 1;
    expected.joystick[1].curve[2].directional[2].key.vecKeys = {162, 65};
    const stProfile written = Writes().back();
    EXPECT_EQ(written.joystick[1].curve[2].directional[2].key.vecKeys, (std::vector<int>{162, 65}));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(written.joystick[i].curve[j], expected.joystick[i].curve[j]);
    // The read-back brings the binding onto the capture box as well.
    ASSERT_TRUE(Pump([&] { return Attr(Shown(n.captureBox[2]), L"KeyIndexs") == L"162[||||]65"; }));
}

INSTANTIATE_TEST_SUITE_P(BothProfileForms, CurvePages, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ExtendedForm, ExtendedCurvePages, ::testing::Values(kForms[1]),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
