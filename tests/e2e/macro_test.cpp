// A macro recorded on the controller in the real program, as a user does it with mouse and keyboard in
// the classic macro manager and on the modern macro page: the recording started, the keys played on the
// controller, the recording stopped, the macro saved to the web account under a name and put in use on
// its macro key. The controller's slot of that key and the account's macro then hold the steps that
// were played.
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "ProgramFixture.h"
#include "macro_frames.h"

namespace {

using namespace e2e;
using web_test::FramesOf;
using web_test::RecordFrame;
using web_test::SlotFrames;
using web_test::stStep;

constexpr int kKeyA = 22, kKeyB = 23; // macro key codes

// A held 240 ms, a pause of 80 ms, B held 160 ms; each frame gives the time the state before it lasted,
// in 8 ms units.
const std::vector<stStep> kPlayed = {{{kKeyA}, 240, 80}, {{kKeyB}, 160, 0}};
const std::array<uint8_t, 14> kFrames[] = {RecordFrame(0, {kKeyA}, 0), RecordFrame(1, {}, 30),
                                           RecordFrame(2, {kKeyB}, 10), RecordFrame(3, {}, 20)};

// The slots korvane-simulate wrote with --macros-out, by number.
std::map<int, std::vector<uint8_t>> Slots(const std::string& text) {
    std::map<int, std::vector<uint8_t>> slots;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        int slot = -1;
        in >> slot;
        std::vector<uint8_t>& bytes = slots[slot];
        for (unsigned value; in >> std::hex >> value;)
            bytes.push_back(uint8_t(value));
    }
    return slots;
}

// The frames file korvane-simulate plays once a recording starts.
fs::path WriteFrames(const fs::path& dir) {
    const fs::path frames = dir / "frames.txt";
    std::ofstream out(frames);
    for (const std::array<uint8_t, 14>& frame : kFrames) {
        for (uint8_t byte : frame)
            out << std::hex << unsigned(byte) << ' ';
        out << '\n';
    }
    return frames;
}

// The steps a stored macro's text holds; nothing when it cannot be read.
std::optional<std::vector<stStep>> StepsOf(const StoredMacro& stored, stMacroProfile* read = nullptr) {
    stMacroInfo info;
    info.inUse = stored.inUse;
    info.runKey = stored.runKey;
    info.isRepeat = stored.isRepeat;
    info.repeatTime = stored.repeatTime;
    info.macroName = stored.name;
    info.macroJson = stored.json;
    stMacroProfile profile;
    if (!CProfileAdaptor::Convert2AppMacroProfile(info, &profile)) return std::nullopt;
    std::vector<stStep> steps;
    for (const stMacroStep& step : profile.lstSteps)
        steps.push_back({std::vector<int>(step.keys, step.keys + step.nKeyCount), step.nDuration, step.nInterval});
    if (read) *read = profile;
    return steps;
}

bool SameSteps(const std::vector<stStep>& a, const std::vector<stStep>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const stStep& x, const stStep& y) {
        return x.codes == y.codes && x.duration == y.duration && x.interval == y.interval;
    });
}

// What the controller and the account hold of a macro recorded as kPlayed and put in use on M1, held and
// played once: M1's slot has the lead (trigger key 0, its key bit 23, held, played once), the repeat
// cycle of 100 ms in 8 ms units, then the frames played; the other slots what `others` says (the
// controller's own when it gives them, else an empty macro).
void ExpectRecordedOnM1(const std::string& macrosOut, const StoredMacro& stored, const std::string& others = "") {
    const std::map<int, std::vector<uint8_t>> slots = Slots(macrosOut);
    ASSERT_EQ(slots.count(0), 1u) << macrosOut;
    const std::vector<uint8_t>& slot = slots.at(0);
    ASSERT_GT(slot.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(slot.begin() + 4, slot.begin() + 10), (std::vector<uint8_t>{0, 0, 23, 0, 0, 12}));
    EXPECT_TRUE(SlotFrames(slot) == FramesOf(kPlayed)) << macrosOut;
    const std::map<int, std::vector<uint8_t>> before = Slots(others);
    for (int other : {1, 2, 3}) {
        if (others.empty())
            EXPECT_TRUE(slots.count(other) && SlotFrames(slots.at(other)) == FramesOf({{{}, 200, 100}}))
                << "slot " << other << " holds a macro";
        else
            EXPECT_TRUE(slots.count(other) == before.count(other) &&
                        (!slots.count(other) || slots.at(other) == before.at(other)))
                << "slot " << other << " changed";
    }

    EXPECT_EQ(stored.runKey, 23);
    EXPECT_EQ(stored.isRepeat, 0);
    EXPECT_EQ(stored.repeatTime, 100);
    stMacroProfile read;
    const std::optional<std::vector<stStep>> steps = StepsOf(stored, &read);
    ASSERT_TRUE(steps) << stored.json;
    EXPECT_EQ(read.nTriggerKey, 0);
    EXPECT_EQ(read.nTriggerMode, 1);
    EXPECT_TRUE(SameSteps(*steps, kPlayed)) << stored.json;
}

const auto kInUse = [](const StoredMacro& macro) { return macro.inUse == 1; };

class ClassicMacros : public ProgramFixture, public testing::WithParamInterface<stModel> {
protected:
    void SetUp() override { Prepare(kClassic); }
};

TEST_P(ClassicMacros, ARecordedMacroSavedAndPutInUseFillsItsKeysSlotAndTheAccount) {
    const stModel& model = GetParam();
    const fs::path frames = WriteFrames(m_dir.path());
    StartProgram(model.name, {}, {"--record-frames", frames.string()});
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(Shown("labelDeviceName", Showing(model.shown))) << ProgramLog();
    ASSERT_TRUE(ClickUntilShown("btn_connect_device", "opt_debug"));
    ASSERT_TRUE(Click("opt_macro"));
    // The empty list from the account is shown; the add button opens the editor on a new macro.
    ASSERT_TRUE(Shown("btnRefreshMacroList", [&](const ShownControl&) {
        return !m_report.Find("gifAnimLoadingMacroList");
    }));
    ASSERT_TRUE(ClickUntilShown("btn_add_macro", "btnStartMacroRecord"));

    // Recorded: the prompt to clear the steps confirmed, the keys played, the recording stopped.
    ASSERT_TRUE(Click("btnStartMacroRecord"));
    ASSERT_TRUE(Click("btnConfirm"));
    ASSERT_TRUE(m_report.WaitForAny("edit_macrokey_duration", Showing("160"))) << m_report.Text();
    ASSERT_TRUE(Click("btnStopMacroRecord"));
    ASSERT_TRUE(Shown("btnStartMacroRecord", nullptr));

    // Saved under a name (of up to 10 characters).
    const std::string name = "Rec " + std::to_string(model.size);
    ASSERT_TRUE(SaveUnderName("btn_save_macro", name));
    ASSERT_TRUE(WaitForStoredMacro(name)) << ProgramLog();

    // Put in use. The list loads again once the account has answered the add, which may show the row
    // anew: the option is clicked while it shows unselected until the account holds the macro in use.
    std::optional<StoredMacro> stored;
    for (int attempt = 0; attempt < 5 && !stored; ++attempt) {
        ASSERT_TRUE(Shown("labelMacroName", Showing(name)));
        ASSERT_TRUE(Click("option_macro_selected", [](const ShownControl& c) { return !c.selected; }));
        stored = WaitForStoredMacro(name, kInUse, std::chrono::seconds(10));
    }
    ASSERT_TRUE(stored) << "the account never held the macro in use\n" << ProgramLog();
    ASSERT_TRUE(Shown("option_macro_selected", Selected));

    CloseAndReadSettings(window);
    ExpectRecordedOnM1(e2e::ReadFile(m_macros), *stored);
}

class ModernMacros : public ProgramFixture, public testing::WithParamInterface<stModel> {
protected:
    void SetUp() override { Prepare(kModern); }
};

TEST_P(ModernMacros, ARecordedMacroSavedAndPutInUseFillsItsKeysSlotAndTheAccount) {
    const stModel& model = GetParam();
    const fs::path frames = WriteFrames(m_dir.path());
    StartProgram(model.name, {}, {"--record-frames", frames.string()});
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(Shown("labelCurrentDeviceName", Showing(model.shown))) << ProgramLog();
    ASSERT_TRUE(ClickUntilShown("btn_connect_device", "optionMainFunctionMacro"));
    ASSERT_TRUE(Click("optionMainFunctionMacro"));
    // The account's empty list is shown; the add button asks for the new macro's name and adds it.
    ASSERT_TRUE(Shown("labelMacroListEmpty", nullptr)) << m_report.Text();
    const std::string name = "Rec " + std::to_string(model.size);
    ASSERT_TRUE(Click("btn_add_macro"));
    ASSERT_TRUE(EnterName(name, "editInputText", "btnOK"));
    ASSERT_TRUE(WaitForStoredMacro(name)) << ProgramLog();

    // Its row's own button opens the editor; recorded with the steps cleared first, then stopped. A
    // toast the page shows may take a click meant for the page, so each click is repeated until what
    // it does shows.
    ASSERT_TRUE(ClickUntilShown("btn_edit_macro", "btnStartMacroRecord"));
    ASSERT_TRUE(ClickUntilShown("btnStartMacroRecord", "btnYes"));
    ASSERT_TRUE(Click("btnYes"));
    ASSERT_TRUE(m_report.WaitForAny("edit_macrokey_duration", Showing("160"))) << m_report.Text();
    ASSERT_TRUE(ClickUntilShown("btnStopMacroRecord", "btnStartMacroRecord"));
    const auto recorded = [](const StoredMacro& macro) {
        const std::optional<std::vector<stStep>> steps = StepsOf(macro);
        return steps && SameSteps(*steps, kPlayed);
    };
    std::optional<StoredMacro> saved;
    for (int attempt = 0; attempt < 5 && !saved; ++attempt) {
        if (m_report.Find("btnMacroEditSave")) ASSERT_TRUE(Click("btnMacroEditSave"));
        saved = WaitForStoredMacro(name, recorded, std::chrono::seconds(10));
    }
    ASSERT_TRUE(saved) << "the account never held the recorded steps\n" << ProgramLog();

    // Put in use by the row's own button.
    ASSERT_TRUE(ClickUntilShown("btn_active_macro", "btn_deactive_macro"));
    const std::optional<StoredMacro> stored = WaitForStoredMacro(name, kInUse);
    ASSERT_TRUE(stored) << "the account never held the macro in use\n" << ProgramLog();

    // Putting one macro in use writes its own key's slot only.
    const std::string untouched = StartMacrosOf(model.name);
    CloseAndReadSettings(window);
    ExpectRecordedOnM1(e2e::ReadFile(m_macros), *stored, untouched);
}

const auto kModelName = [](const testing::TestParamInfo<stModel>& info) { return ModelCaseName(info.param); };
INSTANTIATE_TEST_SUITE_P(Forms, ClassicMacros, testing::ValuesIn(kEditedModels), kModelName);
INSTANTIATE_TEST_SUITE_P(Forms, ModernMacros, testing::ValuesIn(kEditedModels), kModelName);

} // namespace
