#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileJsonTestSupport.h"

namespace {

using namespace profile_test;

// DefaultConfig.ini in the test program's folder, written by each test and removed afterwards.
class DefaultConfigTest : public ConnectedAdaptorTest {
protected:
    void TearDown() override {
        std::filesystem::remove(IniPath());
        ConnectedAdaptorTest::TearDown();
    }
    static std::filesystem::path IniPath() { return common_test::ProgramFolder() / "DefaultConfig.ini"; }
    static void WriteIni(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
        out << "[Other]\r\nDefault_240_0x35=[1]\r\n[DefaultConfig]\r\n";
        for (const auto& [key, value] : entries)
            out << key << "=" << value << "\r\n";
    }
};

TEST_F(DefaultConfigTest, WithoutTheFileThereIsNoTextAndImagesStayAsTheyAre) {
    Connect(484, 0x37, VEXO_FENK);
    EXPECT_EQ(m_adaptor.GetDefaultConfigJsonByte(), L"");
    gamepad_set_484_v37_t image = RandomImage<gamepad_set_484_v37_t>(1);
    const auto before = BytesOf(image);
    EXPECT_TRUE(m_adaptor.GetDefaultProfile(&image));
    EXPECT_EQ(BytesOf(image), before);
    stProfile expected = Expected<gamepad_set_484_v37_t>(m_adaptor, stProfile(), stProfile());
    EXPECT_TRUE(SameProfile(m_adaptor.GetDefaultProfile(), expected))
        << "the profile defaults, through the image";
    EXPECT_EQ(expected.trigger[0].nDeadzoneMax, stProfile().trigger[0].nDeadzoneMax);
}

TEST_F(DefaultConfigTest, TheModelsOwnKeyComesFirstAndDefaultIsTheFallback) {
    Connect(280, 0x36, VEXO_TOLK); // web name TOLK
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {"both", {{"TOLK_280_0x36", "[1,2]"}, {"Default_280_0x36", "[3]"}}, L"[1,2]"},
        {"model value empty", {{"TOLK_280_0x36", ""}, {"Default_280_0x36", "[3]"}}, L"[3]"},
        {"model key missing", {{"TOLK_240_0x36", "[1]"}, {"Default_280_0x36", "[3]"}}, L"[3]"},
        {"other form only", {{"TOLK_484_0x37", "[1]"}, {"Default_240_0x35", "[3]"}}, L""},
        {"section empty", {}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.entries);
        EXPECT_EQ(m_adaptor.GetDefaultConfigJsonByte(), c.expected);
    }
    WriteIni({{"Key", "  [4] "}});
    EXPECT_EQ(m_adaptor.GetDefaultConfigJsonByte(L"Key"), L"[4]");
    EXPECT_EQ(m_adaptor.GetDefaultConfigJsonByte(L"Missing"), L"");
}

TEST_F(DefaultConfigTest, AValidImageLoadsWithTheControllersOwnSpeedBytes) {
    struct Case {
        const char* name;
        int nModel;
        int nDeviceType;
        bool bMotorFromBackup;
    };
    const std::vector<Case> cases = {
        {"Fenk", VEXO_FENK, DT_VORBO_SERIES, true},
        {"Torvy2", VEXO_TORVY2, DT_VORBO_SERIES, false},
        {"Tolk", VEXO_TOLK, DT_VORBO_SERIES, true}, // kept by the 484-byte form
        {"a receiver", VEXO_FENK, DT_FENK_DONGLE, false},
    };
    using T = gamepad_set_484_v37_t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(484, 0x37, c.nModel, c.nDeviceType);
        T file = RandomImage<T>(21);
        PadSetBytes(file)[324] = 0x55; // turbo speed index
        PadSetBytes(file)[336] = 0x66; // motor speed index
        const std::vector<uint8_t> array = ArrayOrder(file);
        WriteIni({{"Default_484_0x37", ArrayText(array)}});

        // What lands in the image: the file's bytes in host order, its CRC, and the speed bytes of the
        // backup image, which no read has filled yet (0).
        T expected = file;
        StoreU16(expected.crc, uint16_t(array[0] << 8 | array[1]));
        StoreU16(expected.len, 484);
        PadSetBytes(expected)[324] = 0;
        if (c.bMotorFromBackup) PadSetBytes(expected)[336] = 0;

        T image = RandomImage<T>(22);
        ASSERT_TRUE(m_adaptor.GetDefaultProfile(&image));
        EXPECT_EQ(BytesOf(image), BytesOf(expected));

        stProfile decoded;
        Form<T>::Read(expected, decoded);
        decoded.nId = -1;
        EXPECT_TRUE(SameProfile(m_adaptor.GetDefaultProfile(), decoded));
    }
}

TEST_F(DefaultConfigTest, ValuesThatAreNoValidImageLeaveTheImageAsItWas) {
    using T = gamepad_set_240_v35_t;
    Connect(240, 0x35, VEXO_FENK);
    const std::vector<uint8_t> array = ArrayOrder(RandomImage<T>(31));
    auto changed = [&](size_t at, int value) {
        std::vector<uint8_t> bytes = array;
        bytes[at] = uint8_t(value);
        return ArrayText(bytes);
    };
    const std::string valid = ArrayText(array);
    std::string spaced = valid;
    for (size_t at = spaced.find(','); at != std::string::npos; at = spaced.find(',', at + 12))
        spaced.insert(at + 1, 10, ' '); // still JSON, but longer than the 2599 characters read
    struct Case {
        const char* name;
        std::string value;
        bool bResult;
        bool bLogged;
    };
    const std::vector<Case> cases = {
        {"not JSON", "default", false, true},
        {"truncated", valid.substr(0, 300), false, true},
        {"object", "{\"crc\":1}", false, true},
        {"number above 255", valid.substr(0, valid.size() - 1) + ",256]", false, true},
        {"text element", "[\"1\"]", false, true},
        {"cut at the value length", spaced, false, true},
        {"byte changed without its CRC", changed(50, array[50] + 1), false, false},
        {"length other than the CRC's", changed(3, 200), false, false},
        {"length above the image", changed(2, 1), false, false},
        {"length below two", changed(3, 1), false, false},
        {"too few numbers", "[1,2,3]", false, false},
        {"blank value: no default", "   ", true, false},
        {"a space before the array", " " + valid, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni({{"FENK_240_0x35", c.value}});
        T image = RandomImage<T>(32);
        const auto before = BytesOf(image);
        int nLogged = JsonExceptionLines("CProfileAdaptor::GetDefaultProfile");
        EXPECT_EQ(m_adaptor.GetDefaultProfile(&image), c.bResult);
        if (c.name == std::string("a space before the array"))
            EXPECT_NE(BytesOf(image), before);
        else
            EXPECT_EQ(BytesOf(image), before);
        EXPECT_EQ(JsonExceptionLines("CProfileAdaptor::GetDefaultProfile") > nLogged, c.bLogged);
    }
}

TEST_F(DefaultConfigTest, AnImageOfAnotherFormIsRefusedAndAnUnknownFormGivesTheDefaults) {
    Connect(484, 0x37, VEXO_FENK);
    WriteIni({{"Default_484_0x37", ArrayText(ArrayOrder(gamepad_set_484_v37_t()))},
              {"Default_240_0x36", ArrayText(ArrayOrder(gamepad_set_240_v35_t()))}});
    gamepad_set_240_v35_t other = RandomImage<gamepad_set_240_v35_t>(41);
    const auto before = BytesOf(other);
    EXPECT_FALSE(m_adaptor.GetDefaultProfile(&other));
    EXPECT_EQ(BytesOf(other), before);

    Connect(240, 0x36, VEXO_FENK);
    stProfile& defaults = m_adaptor.GetDefaultProfile();
    EXPECT_TRUE(SameProfile(defaults, stProfile()));
    EXPECT_EQ(defaults.nId, -1);
}

TEST_F(DefaultConfigTest, TheShippedFileHasAValidDefaultForEveryModelAndForm) {
    std::filesystem::copy_file(SHIPPED_DEFAULT_CONFIG, IniPath(),
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::pair<int, int>> models = {
        {DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO},
        {DT_VORBO_SERIES, VEXO_FENK},
        {DT_VORBO_SERIES, VEXO_AMBRIEL2_SE},
        {DT_VORBO_SERIES, VEXO_PRILL},
        {DT_VORBO_SERIES, VEXO_TOLK},
        {DT_VORBO_SERIES, VEXO_FENK_HALL},
        {DT_VORBO_SERIES, VEXO_TORVY2},
        {DT_VORBO_SERIES, VEXO_TORVY2_DONGLE},
        {DT_VORBO_SERIES, VEXO_VANDREL},
        {DT_VORBO_SERIES, VEXO_DEVICE_UNK},
        {DT_TOLK_DONGLE, 0},
    };
    const std::vector<std::pair<int, int>> forms = {{240, 0x34}, {240, 0x35}, {280, 0x36}, {484, 0x37}};
    for (auto [nType, nModel] : models) {
        for (auto [nSize, nProtocol] : forms) {
            SCOPED_TRACE(testing::Message()
                         << nType << "/" << nModel << " " << nSize << " 0x" << std::hex << nProtocol);
            Connect(nSize, nProtocol, nModel, nType);
            std::wstring web = CGlobal::GetInstance()->GetDeviceWebName();
            wchar_t key[64];
            swprintf_s(key, L"%s_%d_0x%02X", web.empty() ? L"Default" : web.c_str(), nSize, nProtocol);
            EXPECT_NE(m_adaptor.GetDefaultConfigJsonByte(key), L"") << "an entry of its own";
            stProfile expected;
            bool bMatched = false;
            auto check = [&](auto image) {
                using T = decltype(image);
                if (sizeof(T) != size_t(nSize) || Form<T>::kProtocol != nProtocol) return;
                bMatched = true;
                T loaded = RandomImage<T>(51);
                ASSERT_TRUE(m_adaptor.GetDefaultProfile(&loaded));
                EXPECT_EQ(LoadU16(loaded.len), sizeof(T));
                expected = Expected<T>(m_adaptor, stProfile(), stProfile());
            };
            check(gamepad_set_240_v34_t());
            check(gamepad_set_240_v35_t());
            check(gamepad_set_280_v36_t());
            check(gamepad_set_484_v37_t());
            ASSERT_TRUE(bMatched);
            stProfile defaults = m_adaptor.GetDefaultProfile();
            EXPECT_EQ(defaults, expected) << "the file holds the profile defaults";
        }
    }
}

} // namespace
