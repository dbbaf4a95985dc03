// A macro recorded on the controller in the real program, as a user does it with mouse and keyboard in
// the classic macro manager: the recording started, the keys played on the controller, the recording
// stopped, the macro saved to the web account under a name and put in use on its macro key. The
// controller's slot of that key and the account's macro then hold the steps that were played.
#include <fstream>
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

class ClassicMacros : public ProgramFixture, public testing::WithParamInterface<stModel> {
protected:
    void SetUp() override { Prepare(kClassic); }
};

TEST_P(ClassicMacros, ARecordedMacroSavedAndPutInUseFillsItsKeysSlotAndTheAccount) {
    const stModel& model = GetParam();
    const fs::path frames = m_dir / "frames.txt";
    {
        std::ofstream out(frames);
        for (const std::array<uint8_t, 14>& frame : kFrames) {
            for (uint8_t byte : frame)
                out << std::hex << unsigned(byte) << ' ';
            out << '\n';
        }
    }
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
    const auto inUse = [](const StoredMacro& macro) { return macro.inUse == 1; };
    std::optional<StoredMacro> stored;
    for (int attempt = 0; attempt < 5 && !stored; ++attempt) {
        ASSERT_TRUE(Shown("labelMacroName", Showing(name)));
        ASSERT_TRUE(Click("option_macro_selected", [](const ShownControl& c) { return !c.selected; }));
        stored = WaitForStoredMacro(name, inUse, std::chrono::seconds(10));
    }
    ASSERT_TRUE(stored) << "the account never held the macro in use\n" << ProgramLog();
    ASSERT_TRUE(Shown("option_macro_selected", Selected));

    CloseAndReadSettings(window);
    const std::map<int, std::vector<uint8_t>> slots = Slots(e2e::ReadFile(m_macros));
    // M1's slot: the lead (trigger key 0, its key bit 23, held and played once), the repeat cycle of
    // 100 ms in 8 ms units, then the frames played.
    ASSERT_EQ(slots.count(0), 1u) << e2e::ReadFile(m_macros);
    const std::vector<uint8_t>& slot = slots.at(0);
    ASSERT_GT(slot.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(slot.begin() + 4, slot.begin() + 10), (std::vector<uint8_t>{0, 0, 23, 0, 0, 12}));
    EXPECT_TRUE(SlotFrames(slot) == FramesOf(kPlayed)) << e2e::ReadFile(m_macros);
    // The other keys' slots hold an empty macro: one step without keys.
    for (int other : {1, 2, 3})
        EXPECT_TRUE(SlotFrames(slots.at(other)) == FramesOf({{{}, 200, 100}})) << "slot " << other << " holds a macro";

    // The account's macro: on M1, held and played once, in use, with the steps played.
    EXPECT_EQ(stored->runKey, 23);
    EXPECT_EQ(stored->isRepeat, 0);
    EXPECT_EQ(stored->repeatTime, 100);
    stMacroInfo info;
    info.inUse = stored->inUse;
    info.runKey = stored->runKey;
    info.isRepeat = stored->isRepeat;
    info.repeatTime = stored->repeatTime;
    info.macroName = stored->name;
    info.macroJson = stored->json;
    stMacroProfile read;
    ASSERT_TRUE(CProfileAdaptor::Convert2AppMacroProfile(info, &read)) << stored->json;
    EXPECT_EQ(read.nTriggerKey, 0);
    EXPECT_EQ(read.nTriggerMode, 1);
    std::vector<stStep> steps;
    for (const stMacroStep& step : read.lstSteps)
        steps.push_back({std::vector<int>(step.keys, step.keys + step.nKeyCount), step.nDuration, step.nInterval});
    ASSERT_EQ(steps.size(), kPlayed.size()) << stored->json;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].codes, kPlayed[i].codes) << "step " << i;
        EXPECT_EQ(steps[i].duration, kPlayed[i].duration) << "step " << i;
        EXPECT_EQ(steps[i].interval, kPlayed[i].interval) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ClassicMacros, testing::ValuesIn(kEditedModels),
                         [](const testing::TestParamInfo<stModel>& info) { return ModelCaseName(info.param); });

} // namespace
