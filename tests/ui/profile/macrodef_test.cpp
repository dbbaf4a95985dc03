#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace {

using Adaptor = CProfileAdaptor;
using Bytes = std::vector<uint8_t>;

template <class T> Bytes BytesOf(const T& value) {
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

stMacroStep Step(std::vector<uint8_t> keys, int nDuration, int nInterval) {
    stMacroStep step;
    step.nKeyCount = uint8_t(keys.size());
    std::copy(keys.begin(), keys.end(), step.keys);
    step.nDuration = nDuration;
    step.nInterval = nInterval;
    return step;
}

stMacroProfile Macro(std::list<stMacroStep> steps, int nTriggerKey = 0, int nTriggerMode = 1,
                     int nRepeatTime = 100) {
    stMacroProfile macro;
    macro.lstSteps = std::move(steps);
    macro.nTriggerKey = nTriggerKey;
    macro.nTriggerMode = nTriggerMode;
    macro.nRepeatTime = nRepeatTime;
    return macro;
}

// The controller's macro area length decides the frame limit; each test sets its own.
class MacroDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { CGlobal::GetInstance()->GetProfileSize(&m_board, &m_pa, &m_def); }
    void TearDown() override { CGlobal::GetInstance()->SetProfileSize(m_board, m_pa, m_def); }
    static void SetMacroAreaLength(int idef_len) { CGlobal::GetInstance()->SetProfileSize(0, 0, idef_len); }

private:
    int m_board = 0, m_pa = 0, m_def = 0;
};

TEST_F(MacroDefinitionTest, OneHeldStepGivesTheDocumentedHeaderAndFrames) {
    SetMacroAreaLength(1000);
    stMacroProfile macro = Macro({Step({22}, 200, 100)}); // A, hold, no loop, 100 ms, M1

    gamepad_def_t def35;
    Adaptor::Implant2PadDef_v35(macro, def35);
    EXPECT_EQ(BytesOf(def35.head), (Bytes{0, 0, 0, 0, 0x00, 0x00, 0x17, 0x00, 0x0C, 0x00}));
    ASSERT_EQ(def35.frames_v35.size(), 2u);
    EXPECT_TRUE(def35.frames_220.empty());
    EXPECT_EQ(BytesOf(def35.frames_v35[0]), (Bytes{0x90, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BytesOf(def35.frames_v35[1]), (Bytes{0xC0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));

    gamepad_def_t def220;
    Adaptor::Implant2PadDef(macro, def220);
    EXPECT_EQ(BytesOf(def220.head), BytesOf(def35.head));
    ASSERT_EQ(def220.frames_220.size(), 2u);
    EXPECT_TRUE(def220.frames_v35.empty());
    EXPECT_EQ(BytesOf(def220.frames_220[0]), (Bytes{0x90, 0x01, 0x01, 0, 0, 0}));
    EXPECT_EQ(BytesOf(def220.frames_220[1]), (Bytes{0xC0, 0x00, 0, 0, 0, 0}));

    EXPECT_EQ(Adaptor::GetMacroFrameCount(&macro), 2);
}

TEST_F(MacroDefinitionTest, HeaderCarriesTriggerKeyModeAndClampedLoopTime) {
    SetMacroAreaLength(1000);
    struct Case {
        int nTriggerKey, nTriggerMode, nRepeatTime;
        Bytes head;           // bytes 4 to 9
        int nRepeatTimeAfter; // the macro's own loop time after building
    };
    const std::vector<Case> cases = {
        {0, 0, 100, {0, 0, 23, 0x01, 12, 0}, 100},   // tap
        {1, 1, 100, {0, 1, 24, 0x00, 12, 0}, 100},   // hold
        {2, 2, 100, {0, 2, 25, 0x03, 12, 0}, 100},   // tap, loop
        {3, 3, 100, {0, 3, 26, 0x02, 12, 0}, 100},   // hold, loop
        {0, 7, 100, {0, 0, 23, 0x00, 12, 0}, 100},   // unknown mode: no bits
        {4, 1, 100, {0, 4, 0xFF, 0x00, 12, 0}, 100}, // no such trigger key
        {-1, 1, 100, {0, 0xFF, 0xFF, 0x00, 12, 0}, 100},
        {0, 1, 40000, {0, 0, 23, 0x00, 0xFF, 0x0F}, 32760}, // lowered in the macro, 4095 units
        {0, 1, 32760, {0, 0, 23, 0x00, 0xFF, 0x0F}, 32760},
        {0, 1, 7, {0, 0, 23, 0x00, 0, 0}, 7},
        {0, 1, -80, {0, 0, 23, 0x00, 0, 0}, -80}, // a negative loop time lasts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nTriggerKey << " " << c.nTriggerMode << " " << c.nRepeatTime);
        for (bool bV35 : {false, true}) {
            stMacroProfile macro =
                Macro({Step({22}, 200, 100)}, c.nTriggerKey, c.nTriggerMode, c.nRepeatTime);
            gamepad_def_t def;
            bV35 ? Adaptor::Implant2PadDef_v35(macro, def) : Adaptor::Implant2PadDef(macro, def);
            Bytes head = BytesOf(def.head);
            EXPECT_EQ(Bytes(head.begin() + 4, head.end()), c.head);
            EXPECT_EQ(Bytes(head.begin(), head.begin() + 4), Bytes(4, 0))
                << "CRC and length are the device's";
            EXPECT_EQ(macro.nRepeatTime, c.nRepeatTimeAfter);
        }
    }
}

TEST_F(MacroDefinitionTest, FrameTimeKeepsTwelveBitsOfEightMillisecondUnits) {
    SetMacroAreaLength(1000);
    const std::vector<std::pair<int, Bytes>> cases = {
        {0, {0x00, 0x00}},     {7, {0x00, 0x00}},     {8, {0x10, 0x00}},     {200, {0x90, 0x01}},
        {32767, {0xF0, 0xFF}}, {32768, {0x00, 0x00}}, {32776, {0x10, 0x00}}, {-200, {0x00, 0x00}},
    };
    for (const auto& [nMilliseconds, time] : cases) {
        SCOPED_TRACE(nMilliseconds);
        stMacroProfile macro = Macro({Step({}, nMilliseconds, nMilliseconds)});
        gamepad_def_t def;
        Adaptor::Implant2PadDef(macro, def);
        ASSERT_FALSE(def.frames_220.empty());
        EXPECT_EQ(BytesOf(def.frames_220[0]), (Bytes{time[0], time[1], 0, 0, 0, 0}));
        // A pause frame exists only for a positive pause.
        EXPECT_EQ(def.frames_220.size(), nMilliseconds > 0 ? 2u : 1u);
    }
}

TEST_F(MacroDefinitionTest, KeyFramesCarryButtonsAsBitsAndSticksByForm) {
    SetMacroAreaLength(1000);
    struct Case {
        std::vector<uint8_t> keys;
        uint32_t dwKeyWord220;
        uint32_t dwKeyWord35; // buttons only
        int8_t right[2];
        int8_t left[2];
    };
    const std::vector<Case> cases = {
        {{0}, 0x01000000, 0, {0, 0}, {0, 127}},                       // left stick up
        {{8}, 0x10000000, 0, {0, 127}, {0, 0}},                       // right stick up
        {{3, 13}, 0x0A000000 | 0x60000000, 0, {-91, -91}, {90, -91}}, // both sticks, diagonals
        {{0, 2}, 0x09000000, 0, {0, 0}, {127, 0}},                    // the later left direction wins
        {{22, 26}, 0x00000041, 0x00000041, {0, 0}, {0, 0}},           // A and LB
        {{16, 17, 31}, 0x00004C00, 0x00004C00, {0, 0}, {0, 0}},       // Menu, View, R3
        {{22, 40, 255}, 0x00000001, 0x00000001, {0, 0}, {0, 0}},      // codes above 31 add nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        stMacroProfile macro = Macro({Step(c.keys, 200, 0)});
        gamepad_def_t def220, def35;
        Adaptor::Implant2PadDef(macro, def220);
        Adaptor::Implant2PadDef_v35(macro, def35);
        ASSERT_EQ(def220.frames_220.size(), 1u);
        ASSERT_EQ(def35.frames_v35.size(), 1u);
        EXPECT_EQ(LoadU32(def220.frames_220[0].keyWord), c.dwKeyWord220);
        const gamepad_def_frame_v35_t& frame = def35.frames_v35[0];
        EXPECT_EQ(LoadU32(frame.keyWord), c.dwKeyWord35);
        EXPECT_EQ(frame.rightStick[0], c.right[0]);
        EXPECT_EQ(frame.rightStick[1], c.right[1]);
        EXPECT_EQ(frame.leftStick[0], c.left[0]);
        EXPECT_EQ(frame.leftStick[1], c.left[1]);
    }
}

TEST_F(MacroDefinitionTest, AKeyCountAboveEightUsesTheEightKeysTheStepHas) {
    SetMacroAreaLength(1000);
    stMacroStep step = Step({22, 23, 24, 25, 26, 27, 28, 29}, 200, 0);
    step.nKeyCount = 200;
    stMacroProfile macro = Macro({step});
    gamepad_def_t def;
    Adaptor::Implant2PadDef_v35(macro, def);
    ASSERT_EQ(def.frames_v35.size(), 1u);
    EXPECT_EQ(LoadU32(def.frames_v35[0].keyWord), 0x000003DBu); // A B X Y LB LT RB RT
}

TEST_F(MacroDefinitionTest, FramesStopAtTheLimitOfTheMacroArea) {
    const std::list<stMacroStep> threePausing = {Step({22}, 200, 100), Step({23}, 200, 100),
                                                 Step({24}, 200, 100)};
    struct Case {
        int idef_len;
        std::vector<uint32_t> keyWords; // of the frames made, in order
    };
    const std::vector<Case> cases = {
        {40, {0x01, 0, 0x02}},               // F = 3: the second step's pause is dropped
        {49, {0x01, 0, 0x02}},               // integer division
        {50, {0x01, 0, 0x02, 0}},            // F = 4
        {1000, {0x01, 0, 0x02, 0, 0x08, 0}}, // room for all
        {20, {0x01}},                        // F = 1
        {19, {}},                            // F = 0
        {0, {}},                             // no length known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idef_len);
        SetMacroAreaLength(c.idef_len);
        for (bool bV35 : {false, true}) {
            stMacroProfile macro = Macro(threePausing);
            gamepad_def_t def;
            std::vector<uint32_t> keyWords;
            if (bV35) {
                Adaptor::Implant2PadDef_v35(macro, def);
                for (const auto& frame : def.frames_v35)
                    keyWords.push_back(LoadU32(frame.keyWord));
            } else {
                Adaptor::Implant2PadDef(macro, def);
                for (const auto& frame : def.frames_220)
                    keyWords.push_back(LoadU32(frame.keyWord));
            }
            EXPECT_EQ(keyWords, c.keyWords);
            EXPECT_EQ(Adaptor::GetMacroFrameCount(&macro), 6) << "the count ignores the limit";
        }
    }
}

TEST_F(MacroDefinitionTest, FrameCountIsOnePerStepAndOnePerPause) {
    stMacroProfile macro =
        Macro({Step({22}, 200, 100), Step({23}, 200, 0), Step({24}, 200, -5), Step({}, 0, 1)});
    EXPECT_EQ(Adaptor::GetMacroFrameCount(&macro), 6);
    EXPECT_EQ(Adaptor::GetMacroFrameCount(nullptr), -1);
    stMacroProfile empty = Macro({});
    EXPECT_EQ(Adaptor::GetMacroFrameCount(&empty), 0);
}

TEST(MacroRecordTest, ANewMacroHasOneDefaultStepAndItsNameCut) {
    stMacroProfile macro(std::wstring(200, L'x').c_str());
    EXPECT_EQ(macro.nId, -1);
    EXPECT_EQ(std::wstring(macro.sName), std::wstring(127, L'x'));
    EXPECT_EQ(macro.nTriggerKey, 0);
    EXPECT_EQ(macro.nTriggerMode, 1);
    EXPECT_EQ(macro.nRepeatTime, 100);
    ASSERT_EQ(macro.lstSteps.size(), 1u);
    EXPECT_EQ(macro.lstSteps.front(), stMacroStep());
    EXPECT_EQ(macro.lstSteps.front().nDuration, 200);
    EXPECT_EQ(macro.lstSteps.front().nInterval, 100);
    EXPECT_EQ(macro.lstSteps.front().nKeyCount, 0);
}

} // namespace
