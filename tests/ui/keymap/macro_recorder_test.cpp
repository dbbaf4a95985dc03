// Recording on the controller without a window: frame reports read byte for byte, frames turned into
// steps with their timing, the macro area's limit, and the parameters that start a recording.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "MacroFrame.h"
#include "keymap/MacroRecorder.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr uint8_t kA = 22, kB = 23, kX = 24;

// A frame report as the controller sends it: header, index, key state, time of the previous state.
std::array<uint8_t, kMacroRecordFrameSize> Report(int index, const std::vector<uint8_t>& codes, int units) {
    gamepad_def_frame_v35_t keys{};
    uint32_t word = 0;
    for (uint8_t code : codes) {
        word |= CProfileAdaptor::Transform2HWkey_macroKey(code);
        CProfileAdaptor::Transform2JoystickAnalog_macroKey(keys, code);
    }
    std::memcpy(keys.keyWord, &word, sizeof word);
    std::array<uint8_t, kMacroRecordFrameSize> report{0xA5, 0x12, 0xFD};
    report[3] = uint8_t(index);
    report[4] = uint8_t(index >> 8);
    std::memcpy(&report[5], &keys, sizeof keys);
    report[15] = uint8_t(units);
    report[16] = uint8_t(units >> 8);
    return report;
}

struct stFrame {
    std::vector<uint8_t> codes;
    int units; // 8 ms each
};
struct stStep {
    std::vector<uint8_t> codes;
    int duration, interval;
};

std::vector<stStep> StepsOf(const stMacroProfile& macro) {
    std::vector<stStep> steps;
    for (const stMacroStep& step : macro.lstSteps)
        steps.push_back({std::vector<uint8_t>(step.keys, step.keys + step.nKeyCount), step.nDuration, step.nInterval});
    return steps;
}

TEST(MacroRecorder, FramesBecomeStepsWithTheTimeEachStateLasted) {
    const struct {
        const char* name;
        std::vector<stFrame> frames;
        std::vector<stStep> steps;
    } cases[] = {
        {"a release between two presses is the first step's pause",
         {{{kA}, 0}, {{}, 30}, {{kB}, 10}, {{}, 20}},
         {{{kA}, 240, 80}, {{kB}, 160, 0}}},
        {"a key added while one is held ends the first press",
         {{{kA}, 0}, {{kA, kB}, 15}, {{}, 8}},
         {{{kA}, 120, 0}, {{kA, kB}, 64, 0}}},
        {"a first frame without keys adds nothing", {{{}, 0}}, {}},
        {"a first frame with keys adds a step of the default timing", {{{kX}, 0}}, {{{kX}, 200, 100}}},
        {"a release after a keyless first frame has no step to time", {{{}, 0}, {{}, 5}, {{kA}, 7}},
         {{{kA}, 200, 100}}},
        {"more than eight keys keep the first eight",
         {{{16, 17, 18, 19, 22, 23, 24, 25, 26, 27, 4}, 0}},
         {{{22, 23, 24, 25, 19, 18, 26, 27}, 200, 100}}},
        {"sticks come as directions after the buttons", {{{kA, 2, 12}, 0}}, {{{kA, 2, 12}, 200, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stMacroProfile macro;
        CMacroRecorder recorder;
        ASSERT_TRUE(recorder.Start(macro, 21));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const auto report = Report(int(i), c.frames[i].codes, c.frames[i].units);
            const auto frame = ReadMacroRecordFrame(report.data());
            ASSERT_TRUE(frame.has_value());
            EXPECT_EQ(frame->number, int(i) + 1);
            recorder.OnFrame(*frame);
        }
        const std::vector<stStep> steps = StepsOf(macro);
        ASSERT_EQ(steps.size(), c.steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].codes, c.steps[i].codes) << "step " << i + 1;
            EXPECT_EQ(steps[i].duration, c.steps[i].duration) << "step " << i + 1;
            EXPECT_EQ(steps[i].interval, c.steps[i].interval) << "step " << i + 1;
        }
    }
}

TEST(MacroRecorder, TheMacroAreaLimitsTheFramesAndEndsTheRecording) {
    EXPECT_EQ(MacroRecordLimit(300), 29);
    EXPECT_EQ(MacroRecordLimit(220), 21);
    EXPECT_EQ(MacroRecordLimit(0), 0);

    stMacroProfile macro;
    CMacroRecorder recorder;
    ASSERT_TRUE(recorder.Start(macro, MacroRecordLimit(300)));
    for (int index = 0; index < 28; ++index)
        EXPECT_EQ(recorder.OnFrame(*ReadMacroRecordFrame(Report(index, {kA}, 4).data())),
                  CMacroRecorder::Outcome::Appended);
    EXPECT_EQ(macro.lstSteps.size(), 28u);
    // Frame 29 is dropped and asks for the stop; frames after it change nothing.
    EXPECT_EQ(recorder.OnFrame(*ReadMacroRecordFrame(Report(28, {kB}, 4).data())), CMacroRecorder::Outcome::Full);
    EXPECT_EQ(recorder.OnFrame(*ReadMacroRecordFrame(Report(29, {}, 4).data())), CMacroRecorder::Outcome::Ignored);
    EXPECT_EQ(macro.lstSteps.size(), 28u);
    // Each frame timed the step before it; the dropped frame times none.
    EXPECT_EQ(macro.lstSteps.front().nDuration, 32);
    EXPECT_EQ(macro.lstSteps.back().nDuration, 200);
}

TEST(MacroRecorder, NoRecordingStartsWithoutTheAreaAndLateFramesAreIgnored) {
    stMacroProfile macro;
    const stMacroProfile before = macro;
    CMacroRecorder recorder;
    EXPECT_FALSE(recorder.Start(macro, MacroRecordLimit(0)));
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(macro == before);
    EXPECT_EQ(recorder.OnFrame(*ReadMacroRecordFrame(Report(0, {kA}, 0).data())), CMacroRecorder::Outcome::Ignored);
    EXPECT_TRUE(macro == before);

    ASSERT_TRUE(recorder.Start(macro, 21));
    EXPECT_TRUE(macro.lstSteps.empty());
    recorder.OnFrame(*ReadMacroRecordFrame(Report(0, {kA}, 0).data()));
    recorder.Stop();
    // A frame that was on its way when the recording stopped.
    EXPECT_EQ(recorder.OnFrame(*ReadMacroRecordFrame(Report(1, {}, 50).data())), CMacroRecorder::Outcome::Ignored);
    ASSERT_EQ(macro.lstSteps.size(), 1u);
    EXPECT_EQ(macro.lstSteps.front().nDuration, 200);
    EXPECT_FALSE(ReadMacroRecordFrame(nullptr).has_value());
}

TEST(MacroRecorder, TheStartParametersCarryKeyModeAndCycle) {
    const struct {
        int key, mode, repeat;
        std::array<uint8_t, 4> trigger;
        uint16_t cycle;
    } cases[] = {
        {0, 0, 100, {0, 0, 23, 0x01}, 12},
        {1, 1, 7, {0, 1, 24, 0x00}, 0},
        {2, 2, 40000, {0, 2, 25, 0x03}, 4095},
        {3, 3, 32760, {0, 3, 26, 0x02}, 4095},
        {0, -1, 800, {0, 0, 23, 0x00}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mode " << c.mode);
        const stMacroRecordParam param = MacroRecordParam(c.key, c.mode, c.repeat);
        EXPECT_EQ(std::vector<uint8_t>(param.trigger, param.trigger + 4),
                  std::vector<uint8_t>(c.trigger.begin(), c.trigger.end()));
        EXPECT_EQ(param.repeat, c.cycle);
    }
}

} // namespace
