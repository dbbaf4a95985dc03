#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "core/Global.h"
#include "profile/Profile.h"

namespace {

// Sets the connected controller for the shock-grade rule and puts the record back afterwards.
class ProfileRecordTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = *CGlobal::GetInstance()->GetGlobalParam(); }
    void TearDown() override { *CGlobal::GetInstance()->GetGlobalParam() = m_saved; }
    static void Connect(int nDeviceType, int nModel, int nProtocol) {
        stGlobalParam& p = *CGlobal::GetInstance()->GetGlobalParam();
        p.nDeviceType = nDeviceType;
        p.nDeviceSubType = nModel;
        p.nProtocolCode = nProtocol;
    }

private:
    stGlobalParam m_saved;
};

// Changes every settings field of the profile except the sticks' directional triggers.
void ChangeEverySetting(stProfile& p) {
    p.nId = 42;
    wcscpy_s(p.sName, L"changed");
    p.motion.nSensitivity = 1;
    p.motion.vecTriggerKeys = {3, 4};
    p.motion.nShockGrade = 7;
    p.motion.nMotorMaxRight = 9;
    p.motion.enumResponseMode = 2;
    for (stJoystick& stick : p.joystick) {
        stick.nDeadzone = 3;
        stick.nCurveType = 2;
        stick.ptCurveB[2] = {1, 2};
        stick.bAxisReversal_y = 1;
        stick.curve[1].nSwitchKey = 4;
        stick.curve[2].ptCurve[3] = {99, 98};
        stick.curve[0].nStabilization = -5;
        stick.curve[0].ptCenterOffset = {-5, 7};
    }
    p.trigger[1] = {1, 2, 1};
    for (stKeyMap& key : p.keymap) {
        key.nMapType = 1;
        key.bTurbo = 1;
        key.vecKeys = {0x41, 0x42};
    }
    p.keymap[3].nKey = -2;
}

TEST_F(ProfileRecordTest, ANewProfileHasTheDefaultsAndEveryKeyKeepsItsOwnFunction) {
    stProfile p;
    EXPECT_EQ(p.nId, -1);
    EXPECT_EQ(std::wstring(p.sName), L"");
    EXPECT_EQ(p.motion.nSensitivity, 60);
    EXPECT_EQ(p.motion.nHVRatio, 10);
    EXPECT_EQ(p.motion.nResponse, 42);
    EXPECT_EQ(p.motion.nMotorMax, 255);
    EXPECT_TRUE(p.motion.vecTriggerKeys.empty());
    for (const stJoystick& stick : p.joystick) {
        EXPECT_EQ(stick.nDeadzone, 15);
        EXPECT_EQ(stick.ptCurveB[3], (stPoint{30, 40}));
        for (const stJoystickCurve& c : stick.curve) {
            EXPECT_EQ(c.nSlotState, 1);
            EXPECT_EQ(c.nSwitchKey, 32);
            EXPECT_EQ(c.ptCurve[0], (stPoint{12, 0}));
            EXPECT_EQ(c.ptCurve[3], (stPoint{95, 100}));
            for (const stDirectionalTrigger& d : c.directional) {
                EXPECT_EQ(d.nPercent, 0);
                EXPECT_EQ(d.key.nKey, -1);
                EXPECT_EQ(d.key.vecKeys, std::vector<int>{-1});
            }
        }
    }
    for (const stTrigger& t : p.trigger) {
        EXPECT_EQ(t.nDeadzoneMin, 10);
        EXPECT_EQ(t.nDeadzoneMax, 95);
    }
    for (int i = 0; i < kProfileKeyMapCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.keymap[i].nKey, i);
        EXPECT_EQ(p.keymap[i].nMapType, 0);
        EXPECT_EQ(p.keymap[i].bTurbo, 0);
        EXPECT_EQ(p.keymap[i].vecKeys, std::vector<int>{i});
    }
}

TEST_F(ProfileRecordTest, ClearPutsBackEverythingButTheDirectionalTriggers) {
    stProfile changed;
    ChangeEverySetting(changed);
    ASSERT_FALSE(changed == stProfile());
    changed.Clear();
    EXPECT_TRUE(changed == stProfile());
    EXPECT_EQ(changed.nId, -1);
    EXPECT_EQ(std::wstring(changed.sName), L"");

    changed.joystick[1].curve[2].directional[3].nPercent = 80;
    changed.joystick[0].curve[0].directional[0].key.vecKeys = {8};
    changed.Clear();
    EXPECT_EQ(changed.joystick[1].curve[2].directional[3].nPercent, 80);
    EXPECT_EQ(changed.joystick[0].curve[0].directional[0].key.vecKeys, std::vector<int>{8});
    EXPECT_TRUE(changed != stProfile());
}

TEST_F(ProfileRecordTest, IdAndNameTakeNoPartInEquality) {
    stProfile stored(L"stored");
    stored.nId = 1234;
    stProfile copy(L"unsaved copy");
    EXPECT_TRUE(stored == copy);
    EXPECT_FALSE(stored != copy);
}

struct DifferenceCase {
    const char* what;
    void (*change)(stProfile&);
};

TEST_F(ProfileRecordTest, AnyOtherDifferenceMakesProfilesUnequal) {
    const std::vector<DifferenceCase> cases = {
        {"key list in another order",
         [](stProfile& p) {
             p.keymap[4].vecKeys = {5, 4};
         }},
        {"one more key",
         [](stProfile& p) {
             p.keymap[4].vecKeys = {4, 5};
         }},
        {"turbo", [](stProfile& p) { p.keymap[31].bTurbo = 1; }},
        {"motion key list order",
         [](stProfile& p) {
             p.motion.vecTriggerKeys = {1, 0};
         }},
        {"stabilization of a curve slot", [](stProfile& p) { p.joystick[0].curve[1].nStabilization = -5; }},
        {"auxiliary point", [](stProfile& p) { p.joystick[1].curve[2].ptAux.y = 1; }},
        {"directional key", [](stProfile& p) { p.joystick[1].curve[0].directional[2].key.nMapType = 1; }},
        {"preset point", [](stProfile& p) { p.joystick[1].ptCurveA[3].x = 31; }},
        {"trigger mode", [](stProfile& p) { p.trigger[0].bMode = 1; }},
        {"response mode", [](stProfile& p) { p.motion.enumResponseMode = 1; }},
        {"right grip vibration", [](stProfile& p) { p.motion.nMotorMinRight = 1; }},
    };
    stProfile base;
    base.motion.vecTriggerKeys = {0, 1};
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        stProfile other = base;
        ASSERT_TRUE(other == base);
        c.change(other);
        EXPECT_FALSE(other == base);
        EXPECT_TRUE(other != base);
        stProfile copy(L"");
        copy = other;
        EXPECT_TRUE(copy == other) << "a fresh copy compares equal";
    }
}

struct ShockGradeCase {
    int nDeviceType;
    int nModel;
    int nProtocol;
    bool bCounts;
};

TEST_F(ProfileRecordTest, ShockGradeCountsOnlyForATolkOnOtherProtocolsThan36) {
    const std::vector<ShockGradeCase> cases = {
        {0, VEXO_TOLK, 0x34, true},   {0, VEXO_TOLK, 0x35, true},   {0, VEXO_TOLK, 0x37, true},
        {0, VEXO_TOLK, 0x36, false},  {0, VEXO_FENK, 0x35, false},  {0, VEXO_DEVICE_UNK, 0x34, false},
        {19, VEXO_TOLK, 0x35, false}, {-1, VEXO_TOLK, 0x35, false},
    };
    stProfile a, b;
    b.motion.nShockGrade = 5;
    for (const ShockGradeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDeviceType << "/" << c.nModel << "/" << c.nProtocol);
        Connect(c.nDeviceType, c.nModel, c.nProtocol);
        EXPECT_EQ(a == b, !c.bCounts);
        EXPECT_EQ(a.motion == b.motion, !c.bCounts);
    }
}

TEST_F(ProfileRecordTest, CopiesAreDeepAndSelfAssignmentChangesNothing) {
    stProfile original(L"mine");
    original.nId = 7;
    original.keymap[2].vecKeys = {1, 2, 3};
    original.joystick[0].curve[2].directional[1].key.vecKeys = {9};

    stProfile copy(original);
    copy.keymap[2].vecKeys.push_back(4);
    copy.joystick[0].curve[2].directional[1].key.vecKeys[0] = 10;
    EXPECT_EQ(original.keymap[2].vecKeys, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(original.joystick[0].curve[2].directional[1].key.vecKeys, std::vector<int>{9});

    stProfile assigned;
    assigned = original;
    EXPECT_EQ(assigned.nId, 7);
    EXPECT_EQ(std::wstring(assigned.sName), L"mine");
    EXPECT_TRUE(assigned == original);

    DWORD tid = common_test::RunOnFreshThread([&] {
        stProfile& alias = original;
        original = alias;
    });
    EXPECT_EQ(original.nId, 7);
    EXPECT_EQ(std::wstring(original.sName), L"mine");
    EXPECT_EQ(original.keymap[2].vecKeys, (std::vector<int>{1, 2, 3}));
    std::vector<std::string> lines = common_test::ThreadLogLines(tid);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "stProfile::operator = Enter");
    EXPECT_EQ(lines[1], "stProfile::operator = Exit");
}

TEST_F(ProfileRecordTest, ALongNameIsCutToTheField) {
    std::wstring longName(300, L'x');
    longName[126] = L'y';
    longName[127] = L'z';
    stProfile p(longName.c_str());
    EXPECT_EQ(std::wstring(p.sName), std::wstring(126, L'x') + L"y");
    EXPECT_EQ(p.sName[kProfileNameLength - 1], L'\0');
    stProfile copy;
    copy = p;
    EXPECT_EQ(std::wstring(copy.sName), std::wstring(p.sName));
}

TEST_F(ProfileRecordTest, SubRecordResetsKeepTheirDocumentedParts) {
    stJoystickCurve slot;
    slot.ptCurve[1] = {1, 1};
    slot.nSwitchKey = 3;
    slot.directional[2].nPercent = 40;
    slot.Reset();
    EXPECT_EQ(slot.ptCurve[1], (stPoint{30, 30}));
    EXPECT_EQ(slot.nSwitchKey, 32);
    EXPECT_EQ(slot.directional[2].nPercent, 40);

    stJoystick stick;
    stick.curve[1].nStabilization = 4;
    stick.curve[1].directional[0].nPercent = 10;
    stick.bDynamicFilter = 1;
    stick.Reset();
    EXPECT_EQ(stick.bDynamicFilter, 0);
    EXPECT_EQ(stick.curve[1].nStabilization, 0);
    EXPECT_EQ(stick.curve[1].directional[0].nPercent, 10);

    stKeyMap key{5, 1, 1, {0x41, 0x42}};
    key.Clear();
    EXPECT_EQ(key, stKeyMap());
    EXPECT_EQ(key.vecKeys, std::vector<int>{-1});
}

TEST_F(ProfileRecordTest, AConfigurationRowHoldsTwoEqualProfilesOfItsName) {
    DWORD tid = common_test::RunOnFreshThread([] {
        stConfigCombination row(L"Race");
        EXPECT_EQ(row.pElement, nullptr);
        EXPECT_EQ(std::wstring(row.profile.sName), L"Race");
        EXPECT_EQ(std::wstring(row.shadow.sName), L"Race");
        EXPECT_EQ(row.profile.nId, -1);
        EXPECT_EQ(row.shadow.nId, -1);
        EXPECT_TRUE(row.profile == row.shadow);
    });
    std::vector<std::string> lines = common_test::ThreadLogLines(tid);
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.ends_with("stConfigCombination::stConfigCombination Enter");
    });
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    EXPECT_TRUE(at[1].ends_with("lpstrName(Race)")) << at[1];
    // Both profiles were built before the row's trace opened.
    EXPECT_EQ(std::count_if(lines.begin(), at,
                            [](const std::string& l) { return l.ends_with("stProfile::stProfile Exit"); }),
              2);

    stGamepadSettingHeader header;
    EXPECT_EQ(header.crc, 0);
    EXPECT_EQ(header.len, 0);
}

} // namespace
