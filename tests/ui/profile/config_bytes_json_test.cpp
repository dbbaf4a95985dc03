#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileJsonTestSupport.h"

namespace {

using namespace profile_test;

template <class T> class ByteArrayJsonTest : public ConnectedAdaptorTest {};
using Forms = ::testing::Types<gamepad_set_240_v34_t, gamepad_set_240_v35_t, gamepad_set_280_v36_t,
                               gamepad_set_484_v37_t>;
TYPED_TEST_SUITE(ByteArrayJsonTest, Forms);

TYPED_TEST(ByteArrayJsonTest, TextIsTheWrittenImageWithCrcLengthAndWordsBigEndian) {
    using T = TypeParam;
    this->template ConnectForm<T>();
    T current = RandomImage<T>(7);
    this->m_adaptor.template CurrentPadSet<T>() = current;
    stProfile profile = EditedProfile();

    T work = current;
    Form<T>::Write(this->m_adaptor, profile, work);
    std::vector<uint8_t> expected = ArrayOrder(work);
    EXPECT_EQ(expected[2] * 256 + expected[3], Form<T>::kSize);

    std::string text = "left over";
    ASSERT_TRUE(this->m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));
    EXPECT_EQ(text, ArrayText(expected));
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(current))
        << "the writer changes no image";
}

TYPED_TEST(ByteArrayJsonTest, TextReadBackGivesEveryCarriedFieldWithTheRecordsNameAndId) {
    using T = TypeParam;
    this->template ConnectForm<T>();
    this->m_adaptor.template CurrentPadSet<T>() = RandomImage<T>(11);
    stProfile profile = EditedProfile();
    std::string text;
    ASSERT_TRUE(this->m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));

    stConfigData data;
    data.id = int64_t(1) << 40;
    data.configName = "Stored é";
    data.configJson = text;
    data.nKvzrVersion = Form<T>::kProtocol;
    stProfile fromData;
    const stProfile expected = Expected<T>(this->m_adaptor, profile, fromData);
    ASSERT_TRUE(this->m_adaptor.Convert2AppBaseProfile(data, &fromData));
    EXPECT_EQ(fromData, expected);
    EXPECT_EQ(fromData.nId, int64_t(1) << 40);
    EXPECT_EQ(std::wstring(fromData.sName), L"Stored é");

    stConfigInfo info;
    info.id = -5;
    info.configName = "Listed";
    info.configJson = text;
    info.kvzrVersionNumber = Form<T>::kProtocol;
    stProfile fromInfo;
    ASSERT_TRUE(this->m_adaptor.Convert2AppBaseProfile(info, &fromInfo));
    EXPECT_EQ(fromInfo, expected);
    EXPECT_EQ(fromInfo.nId, -5) << "widened with its sign";
    EXPECT_EQ(std::wstring(fromInfo.sName), L"Listed");
}

using ByteArrayJsonReadTest = ConnectedAdaptorTest;

TEST_F(ByteArrayJsonReadTest, LargerImagesWithoutProtocolNumberAreKnownByTheirLength) {
    Connect(484, 0x37);
    stProfile profile = EditedProfile();
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));
    EXPECT_EQ(text.substr(text.find(',', text.find(',') + 1) + 1, 6), "1,228,");
    Connect(280, 0x36); // another controller now: the text's own length decides
    stConfigData data;
    data.configJson = text;
    stProfile read;
    ASSERT_TRUE(m_adaptor.Convert2AppBaseProfile(data, &read));
    Connect(484, 0x37);
    EXPECT_EQ(read, Expected<gamepad_set_484_v37_t>(m_adaptor, profile, stProfile()));
}

TEST_F(ByteArrayJsonReadTest, A240ImageWithoutProtocolNumberIsReadAsProtocol35) {
    Connect(240, 0x35);
    stProfile profile;
    profile.motion.nMotorMin = 33; // carried by the 0x35 form only
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));

    Connect(240, 0x34);
    stConfigData data;
    data.configJson = text;
    stProfile asDefault;
    ASSERT_TRUE(m_adaptor.Convert2AppBaseProfile(data, &asDefault));
    EXPECT_EQ(asDefault.motion.nMotorMin, 33);

    data.nKvzrVersion = 0x34;
    stProfile as34;
    ASSERT_TRUE(m_adaptor.Convert2AppBaseProfile(data, &as34));
    EXPECT_EQ(as34.motion.nMotorMin, stProfile().motion.nMotorMin);
}

TEST_F(ByteArrayJsonReadTest, SurroundingBlanksAndSurplusElementsAreAccepted) {
    Connect(280, 0x36);
    stProfile profile = EditedProfile();
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));
    const stProfile expected = Expected<gamepad_set_280_v36_t>(m_adaptor, profile, stProfile());
    std::string longer = text.substr(0, text.size() - 1) + ",1,2,3]"; // bytes beyond the image are not used
    for (const std::string& variant : {" \r\n " + text + "\r\n", longer}) {
        stConfigData data;
        data.configJson = variant;
        data.nKvzrVersion = 0x36;
        stProfile read;
        EXPECT_TRUE(m_adaptor.Convert2AppBaseProfile(data, &read)) << variant.substr(0, 20);
        EXPECT_EQ(read, expected);
    }
}

TEST_F(ByteArrayJsonReadTest, HeaderIsTheFirstFourNumbersBigEndian) {
    struct Case {
        std::string text;
        bool bOk;
        uint16_t crc, len;
    };
    const std::vector<Case> cases = {
        {"[1,2,0,240,9,9]", true, 0x0102, 240},
        {" \r\n[0,0,1,24]\n", true, 0, 280},
        {"[1,2,3]", true, 0x0102, 0x0300},
        {"[]", true, 0, 0},
        {"", false, 0xAAAA, 0xBBBB},
        {" \r\n ", false, 0xAAAA, 0xBBBB},
        {"[1,2", false, 0xAAAA, 0xBBBB},
        {"{\"crc\":1}", false, 0xAAAA, 0xBBBB},
        {"[1,256,0,0]", false, 0xAAAA, 0xBBBB},
        {"[1,2,0,240,\"x\"]", false, 0xAAAA, 0xBBBB},
        {"[1,2] // comment", false, 0xAAAA, 0xBBBB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stGamepadSettingHeader header;
        if (!c.bOk) header = {0xAAAA, 0xBBBB};
        EXPECT_EQ(m_adaptor.GetGamepadSettingHeaderFromDigitalSettingJson(c.text, &header), c.bOk);
        EXPECT_EQ(header.crc, c.crc);
        EXPECT_EQ(header.len, c.len);
    }
}

TEST_F(ByteArrayJsonReadTest, BadTextsFailAndLeaveTheProfileAsItWas) {
    Connect(240, 0x35);
    stProfile edited = EditedProfile();
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&edited, &text));
    const nlohmann::json bytes = nlohmann::json::parse(text);
    auto withByte = [&](size_t index, const nlohmann::json& value) {
        nlohmann::json changed = bytes;
        changed[index] = value;
        return changed.dump();
    };
    nlohmann::json longerImage = bytes;
    longerImage[2] = 1;
    longerImage[3] = 24;

    struct Case {
        std::string name;
        std::string text;
        int nProtocol;
        bool bLogged;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0x35, false},
        {"blank", " \r\n \r\n", 0x35, false},
        {"truncated", text.substr(0, text.size() / 2), 0x35, true},
        {"not JSON", "config", 0x35, true},
        {"object", "{\"crc\":0,\"len\":240}", 0x35, true},
        {"number above 255", withByte(30, 256), 0x35, true},
        {"negative number", withByte(30, -1), 0x35, true},
        {"fraction", withByte(30, 1.5), 0x35, true},
        {"boolean", withByte(30, true), 0x35, true},
        {"string", withByte(30, "7"), 0x35, true},
        {"nested array", withByte(30, nlohmann::json::array({7})), 0x35, true},
        {"comment", text + "/* x */", 0x35, true},
        {"three numbers", "[1,2,3]", 0x35, false},
        {"length of another image", longerImage.dump(), 0x35, false},
        {"protocol of another size", text, 0x36, false},
        {"unknown protocol", text, 0x33, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stConfigData data;
        data.id = 99;
        data.configName = "Refused";
        data.configJson = c.text;
        data.nKvzrVersion = c.nProtocol;
        stProfile profile(L"Kept");
        profile.nId = 12;
        profile.trigger[0].nDeadzoneMin = 3;
        const stProfile before = profile;
        int nLogged = JsonExceptionLines("");
        EXPECT_FALSE(m_adaptor.Convert2AppBaseProfile(data, &profile));
        EXPECT_TRUE(SameProfile(profile, before));
        EXPECT_EQ(JsonExceptionLines("") > nLogged, c.bLogged);
    }
}

TEST_F(ByteArrayJsonReadTest, AByteChangedWithoutItsCrcIsRefused) {
    Connect(240, 0x35);
    stProfile edited = EditedProfile();
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&edited, &text));
    nlohmann::json bytes = nlohmann::json::parse(text);
    for (size_t at : {size_t(2), size_t(3), size_t(20), size_t(239)}) {
        SCOPED_TRACE(at);
        nlohmann::json changed = bytes;
        changed[at] = (changed[at].get<int>() + 1) % 256;
        stConfigData data;
        data.configJson = changed.dump();
        data.nKvzrVersion = 0x35;
        stProfile profile(L"Kept");
        EXPECT_FALSE(m_adaptor.Convert2AppBaseProfile(data, &profile));
        EXPECT_EQ(std::wstring(profile.sName), L"Kept");
        EXPECT_EQ(profile.nId, -1);
    }
}

TEST_F(ByteArrayJsonReadTest, ALongNameIsCutToTheField) {
    Connect(240, 0x34);
    stProfile profile;
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));
    stConfigData data;
    data.configName = std::string(300, 'n');
    data.configJson = text;
    data.nKvzrVersion = 0x34;
    ASSERT_TRUE(m_adaptor.Convert2AppBaseProfile(data, &profile));
    EXPECT_EQ(std::wstring(profile.sName), std::wstring(127, L'n'));
}

TEST_F(ByteArrayJsonReadTest, WritingWithoutAKnownFormGivesNoText) {
    stProfile profile;
    std::string text = "left over";
    for (auto [nSize, nProtocol] :
         std::vector<std::pair<int, int>>{{240, 0x36}, {280, 0x35}, {0, 0}, {484, 0x34}}) {
        Connect(nSize, nProtocol);
        EXPECT_FALSE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));
        EXPECT_EQ(text, "");
    }
    Connect(240, 0x35);
    CProfileAdaptor unbound; // no parameter block yet
    text = "left over";
    EXPECT_FALSE(unbound.Convert2BaseProfileBytesJson(&profile, &text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(m_adaptor.Convert2BaseProfileBytesJson(nullptr, &text));
}

} // namespace
