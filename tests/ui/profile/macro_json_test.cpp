#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileJsonTestSupport.h"

namespace {

using namespace profile_test;
using Adaptor = CProfileAdaptor;
using nlohmann::json;

stMacroStep Step(std::vector<uint8_t> keys, int nDuration, int nInterval) {
    stMacroStep step;
    step.nKeyCount = uint8_t(keys.size());
    std::copy(keys.begin(), keys.end(), step.keys);
    step.nDuration = nDuration;
    step.nInterval = nInterval;
    return step;
}

bool SameMacro(const stMacroProfile& a, const stMacroProfile& b) {
    return a.nId == b.nId && std::wstring(a.sName) == std::wstring(b.sName) && a.pElement == b.pElement &&
           a.nTriggerKey == b.nTriggerKey && a.nTriggerMode == b.nTriggerMode &&
           a.nRepeatTime == b.nRepeatTime && a.lstSteps == b.lstSteps;
}

// A macro of three steps: A and B, no key, then left stick up and a key byte without a code.
stMacroProfile SampleMacro() {
    stMacroProfile macro(L"Mäcro");
    macro.nId = 42;
    macro.nTriggerKey = 1;
    macro.nTriggerMode = 2;
    macro.nRepeatTime = 300;
    macro.lstSteps = {Step({22, 23}, 200, 100), Step({}, 50, 0), Step({0, 255}, 30, 10)};
    return macro;
}

const std::vector<std::string> kSampleSteps = {
    R"({"duration":200,"index":0,"interval":100,"keyNameList":"[\"A\",\"B\"]","keyText":"A+B","mapList":"[0,1]",)"
    R"("showAdd":true,"showDownLine":true,"showInterval":true,"showUpLine":false})",
    R"({"duration":50,"index":1,"interval":0,"keyNameList":"[]","keyText":"空","mapList":"[]","showAdd":true,)"
    R"("showDownLine":true,"showInterval":true,"showUpLine":true})",
    R"({"duration":30,"index":2,"interval":10,"keyNameList":"[\"L↑\",\"Empty\"]","keyText":"L↑+Empty",)"
    R"("mapList":"[40,-1]","showDownLine":false,"showInterval":false,"showUpLine":true})",
};

std::string StepsText(const std::vector<std::string>& steps) {
    return json(steps).dump();
}

// The controller's macro area length sets the device record limit of the steps text.
class MacroJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        CGlobal::GetInstance()->GetProfileSize(&m_board, &m_pa, &m_def);
        SetMacroAreaLength(1000);
    }
    void TearDown() override {
        CGlobal::GetInstance()->SetProfileSize(m_board, m_pa, m_def);
        Adaptor::SetMacroRowInUseQuery(nullptr);
    }
    static void SetMacroAreaLength(int idef_len) { CGlobal::GetInstance()->SetProfileSize(0, 0, idef_len); }

private:
    int m_board = 0, m_pa = 0, m_def = 0;
};

TEST_F(MacroJsonTest, StepsTextHoldsEachStepAsACompactSortedObjectText) {
    stMacroProfile macro = SampleMacro();
    std::string text;
    ASSERT_TRUE(Adaptor::Convert2MacroJson(&macro, &text));
    EXPECT_EQ(text, StepsText(kSampleSteps));
    EXPECT_EQ(text.rfind(R"(["{\"duration\":200,\"index\":0,)", 0), 0u);
}

TEST_F(MacroJsonTest, StepFlagsFollowThePositionAndTheDeviceRecordLimit) {
    struct Case {
        const char* name;
        int idef_len;
        int nSteps;
        std::vector<json>
            flags; // per step: showUpLine, showDownLine, showInterval, showAdd (null when absent)
    };
    const std::vector<Case> cases = {
        {"single step with room", 1000, 1, {{false, false, false, nullptr}}},
        {"single step at the limit", 20, 1, {{false, false, false, false}}}, // 2 records, limit 1
        {"no area length known", 0, 1, {{false, false, false, false}}},      // limit -1
        {"three steps",
         1000,
         3,
         {{false, true, true, true}, {true, true, true, true}, {true, false, false, nullptr}}},
        {"three steps at the limit",
         60,
         3,
         {{false, true, true, true}, {true, true, true, true}, {true, false, false, false}}},
        {"just below the limit",
         80,
         3,
         {{false, true, true, true}, {true, true, true, true}, {true, false, false, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMacroAreaLength(c.idef_len);
        stMacroProfile macro;
        macro.lstSteps.assign(size_t(c.nSteps), Step({22}, 200, 100)); // two records per step
        std::string text;
        ASSERT_TRUE(Adaptor::Convert2MacroJson(&macro, &text));
        json steps = json::parse(text);
        ASSERT_EQ(steps.size(), size_t(c.nSteps));
        for (int i = 0; i < c.nSteps; ++i) {
            json step = json::parse(steps[size_t(i)].get<std::string>());
            EXPECT_EQ(step["index"], i);
            json flags = {step["showUpLine"], step["showDownLine"], step["showInterval"],
                          step.contains("showAdd") ? step["showAdd"] : json(nullptr)};
            EXPECT_EQ(flags, c.flags[size_t(i)]) << i;
        }
    }
}

TEST_F(MacroJsonTest, MacroProfileTextHoldsTheRequestFieldsAndTheStepsText) {
    stMacroProfile macro = SampleMacro();
    std::string text;
    ASSERT_TRUE(Adaptor::Convert2MacroProfileJson(&macro, &text));
    EXPECT_EQ(text, R"({"id":42,"inUse":0,"isRepeat":3,"macroJson":)" + json(StepsText(kSampleSteps)).dump() +
                        R"(,"macroName":"Mäcro","repeatTime":300,"runKey":24,"runKeyName":"M2"})");
}

TEST_F(MacroJsonTest, SharedMacroReadsBackWithTheRecordsNameAndTheCallersId) {
    stMacroProfile macro = SampleMacro();
    std::string text;
    ASSERT_TRUE(Adaptor::Convert2MacroProfileJson(&macro, &text));

    stNetSharedConfig shared;
    strcpy(shared.configName, "Imported");
    shared.configJson = text.c_str();
    shared.crc = 0xBEEF; // a shared macro's crc and len are not looked at
    shared.len = 12345;
    stMacroProfile read;
    read.nId = 7;
    ASSERT_TRUE(Adaptor::Convert2AppMacroProfile(&shared, &read));
    EXPECT_EQ(std::wstring(read.sName), L"Imported");
    EXPECT_EQ(read.nId, 7);
    EXPECT_EQ(read.nTriggerKey, 1);
    EXPECT_EQ(read.nTriggerMode, 2);
    EXPECT_EQ(read.nRepeatTime, 300);
    std::list<stMacroStep> expected = {Step({22, 23}, 200, 100), Step({}, 50, 0), Step({0, 255}, 30, 10)};
    EXPECT_EQ(read.lstSteps, expected) << "a key without a code comes back as 255";
}

TEST_F(MacroJsonTest, ListedMacrosReadTheirFieldsAndSteps) {
    std::string steps;
    stMacroProfile sample = SampleMacro();
    ASSERT_TRUE(Adaptor::Convert2MacroJson(&sample, &steps));

    stMacroInfo info;
    info.id = -7;
    info.runKey = 26;
    info.isRepeat = 0x102; // the low byte counts: hold, loop
    info.repeatTime = 500;
    info.macroName = std::string(200, 'm');
    info.macroJson = steps;
    stMacroProfile fromInfo;
    ASSERT_TRUE(Adaptor::Convert2AppMacroProfile(info, &fromInfo));
    EXPECT_EQ(fromInfo.nId, -7);
    EXPECT_EQ(std::wstring(fromInfo.sName), std::wstring(127, L'm'));
    EXPECT_EQ(fromInfo.nTriggerKey, 3);
    EXPECT_EQ(fromInfo.nTriggerMode, 3);
    EXPECT_EQ(fromInfo.nRepeatTime, 500);
    EXPECT_EQ(fromInfo.lstSteps, sample.lstSteps);

    stMacroData item;
    item.id = int64_t(1) << 35;
    item.runKey = 22; // no trigger key
    item.isRepeat = 1;
    item.repeatTime = 100;
    item.macroName = "Item";
    item.macroJson = "null";
    stMacroProfile fromItem;
    ASSERT_TRUE(Adaptor::Convert2AppMacroProfile(item, &fromItem));
    EXPECT_EQ(fromItem.nId, int64_t(1) << 35);
    EXPECT_EQ(std::wstring(fromItem.sName), L"Item");
    EXPECT_EQ(fromItem.nTriggerKey, -1);
    EXPECT_EQ(fromItem.nTriggerMode, 0);
    EXPECT_TRUE(fromItem.lstSteps.empty()) << "a null steps text is a macro without steps";
}

TEST_F(MacroJsonTest, AMacroWithoutStepsIsAnEmptyArrayBothWays) {
    stMacroProfile macro;
    macro.lstSteps.clear();
    std::string text;
    ASSERT_TRUE(Adaptor::Convert2MacroJson(&macro, &text));
    EXPECT_EQ(text, "[]");
    stMacroData item;
    item.macroJson = text;
    stMacroProfile read; // one default step until read
    ASSERT_TRUE(Adaptor::Convert2AppMacroProfile(item, &read));
    EXPECT_TRUE(read.lstSteps.empty());
}

TEST_F(MacroJsonTest, RequestsCarryTheMacroAndItsRowState) {
    stMacroProfile macro = SampleMacro();
    std::string steps;
    ASSERT_TRUE(Adaptor::Convert2MacroJson(&macro, &steps));

    stAddMacroData add;
    add.phoneUuid = "phone";
    add.devUuid = "device";
    ASSERT_TRUE(Adaptor::Convert2AddMacro(&macro, &add));
    EXPECT_EQ(add.inUse, 0);
    EXPECT_EQ(add.runKey, 24);
    EXPECT_EQ(add.runKeyName, "M2");
    EXPECT_EQ(add.isRepeat, 3);
    EXPECT_EQ(add.repeatTime, 300);
    EXPECT_EQ(add.macroName, "Mäcro");
    EXPECT_EQ(add.macroJson, steps);
    EXPECT_EQ(add.phoneUuid, "phone") << "the caller's";
    EXPECT_EQ(add.devUuid, "device");

    // The row's option decides inUse once the macro list answers for its rows.
    static DuiLib::CControlUI* s_selected = nullptr;
    s_selected = reinterpret_cast<DuiLib::CControlUI*>(&macro);
    Adaptor::SetMacroRowInUseQuery([](DuiLib::CControlUI* pRow) { return pRow == s_selected; });
    stChangeMacroData change;
    ASSERT_TRUE(Adaptor::Convert2ChangeMacro(&macro, &change));
    EXPECT_EQ(change.inUse, 0) << "no row";
    macro.pElement = s_selected;
    ASSERT_TRUE(Adaptor::Convert2ChangeMacro(&macro, &change));
    EXPECT_EQ(change.id, 42);
    EXPECT_EQ(change.inUse, 1);
    EXPECT_EQ(change.runKey, 24);
    EXPECT_EQ(change.runKeyName, "M2");
    EXPECT_EQ(change.isRepeat, 3);
    EXPECT_EQ(change.repeatTime, 300);
    EXPECT_EQ(change.macroName, "Mäcro");
    EXPECT_EQ(change.macroJson, steps);
    std::string profileText;
    ASSERT_TRUE(Adaptor::Convert2MacroProfileJson(&macro, &profileText));
    EXPECT_EQ(json::parse(profileText)["inUse"], 1);

    macro.nTriggerKey = 9;
    macro.nTriggerMode = 9;
    ASSERT_TRUE(Adaptor::Convert2AddMacro(&macro, &add));
    EXPECT_EQ(add.runKey, -1);
    EXPECT_EQ(add.runKeyName, "NULL");
    EXPECT_EQ(add.isRepeat, 0);
    EXPECT_FALSE(Adaptor::Convert2AddMacro(nullptr, &add));
    EXPECT_FALSE(Adaptor::Convert2ChangeMacro(&macro, nullptr));
}

TEST_F(MacroJsonTest, BadStepsTextsFailAndLeaveTheMacroAsItWas) {
    auto steps = [](std::vector<std::string> elements) { return json(elements).dump(); };
    const std::string good = R"({"duration":1,"interval":2,"mapList":"[0]"})";
    struct Case {
        const char* name;
        std::string text;
        bool bLogged;
    };
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"blank", " \r\n", false},
        {"not JSON", "[", true},
        {"truncated", steps({good}).substr(0, 12), true},
        {"object", R"({"a":1})", true},
        {"number", "5", true},
        {"element an object", R"([{"duration":1,"interval":2,"mapList":"[0]"}])", true},
        {"element a number", "[1]", true},
        {"blank step text", steps({good, " "}), false},
        {"step text not JSON", steps({"{"}), true},
        {"step text an array", steps({"[1]"}), true},
        {"no duration", steps({R"({"interval":2,"mapList":"[0]"})"}), true},
        {"no interval", steps({R"({"duration":1,"mapList":"[0]"})"}), true},
        {"no mapList", steps({R"({"duration":1,"interval":2})"}), true},
        {"blank mapList", steps({R"({"duration":1,"interval":2,"mapList":""})"}), false},
        {"mapList an array", steps({R"({"duration":1,"interval":2,"mapList":[0]})"}), true},
        {"mapList not an array", steps({R"({"duration":1,"interval":2,"mapList":"{}"})"}), true},
        {"nine keys", steps({R"({"duration":1,"interval":2,"mapList":"[0,1,3,4,6,7,8,9,13]"})"}), true},
        {"fractional code", steps({R"({"duration":1,"interval":2,"mapList":"[0.5]"})"}), true},
        {"text code", steps({R"({"duration":1,"interval":2,"mapList":"[\"A\"]"})"}), true},
        {"code beyond 32 bits", steps({R"({"duration":1,"interval":2,"mapList":"[4294967296]"})"}), true},
        {"text duration", steps({R"({"duration":"1","interval":2,"mapList":"[0]"})"}), true},
        {"boolean interval", steps({R"({"duration":1,"interval":true,"mapList":"[0]"})"}), true},
        {"duration beyond 32 bits", steps({R"({"duration":3000000000,"interval":2,"mapList":"[0]"})"}), true},
        {"bad second step", steps({good, R"({"duration":1})"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stMacroData item;
        item.id = 5;
        item.runKey = 24;
        item.macroName = "Refused";
        item.macroJson = c.text;
        stMacroProfile macro(L"Kept");
        macro.nTriggerMode = 3;
        const stMacroProfile before = macro;
        int nLogged = JsonExceptionLines("CProfileAdaptor::Convert2AppMacroProfile");
        EXPECT_FALSE(Adaptor::Convert2AppMacroProfile(item, &macro));
        EXPECT_TRUE(SameMacro(macro, before));
        EXPECT_EQ(JsonExceptionLines("CProfileAdaptor::Convert2AppMacroProfile") > nLogged, c.bLogged);
    }
}

TEST_F(MacroJsonTest, BadSharedMacroTextsFailAndLeaveTheMacroAsItWas) {
    stMacroProfile sample = SampleMacro();
    std::string text;
    ASSERT_TRUE(Adaptor::Convert2MacroProfileJson(&sample, &text));
    const json valid = json::parse(text);
    auto with = [&](const char* member, json value) {
        json changed = valid;
        if (value.is_discarded())
            changed.erase(member);
        else
            changed[member] = value;
        return changed.dump();
    };
    const json drop(json::value_t::discarded);
    struct Case {
        const char* name;
        std::string text;
        bool bLogged;
        bool bNull = false;
    };
    const std::vector<Case> cases = {
        {"no text", "", false, true},
        {"blank", "\r\n ", false},
        {"not an object", "[1]", true},
        {"not JSON", "{", true},
        {"no runKey", with("runKey", drop), true},
        {"no isRepeat", with("isRepeat", drop), true},
        {"no repeatTime", with("repeatTime", drop), true},
        {"no macroJson", with("macroJson", drop), true},
        {"isRepeat beyond a byte", with("isRepeat", 256), true},
        {"text runKey", with("runKey", "24"), true},
        {"macroJson not a text", with("macroJson", json::array()), true},
        {"bad steps", with("macroJson", "[1]"), true},
        {"blank steps", with("macroJson", " "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stNetSharedConfig shared;
        strcpy(shared.configName, "Refused");
        shared.configJson = c.bNull ? nullptr : c.text.c_str();
        stMacroProfile macro(L"Kept");
        const stMacroProfile before = macro;
        int nLogged = JsonExceptionLines("CProfileAdaptor::Convert2AppMacroProfile");
        EXPECT_FALSE(Adaptor::Convert2AppMacroProfile(&shared, &macro));
        EXPECT_TRUE(SameMacro(macro, before));
        EXPECT_EQ(JsonExceptionLines("CProfileAdaptor::Convert2AppMacroProfile") > nLogged, c.bLogged);
    }
    stMacroProfile macro;
    EXPECT_FALSE(Adaptor::Convert2AppMacroProfile(static_cast<const stNetSharedConfig*>(nullptr), &macro));
}

} // namespace
