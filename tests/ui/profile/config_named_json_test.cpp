#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileJsonTestSupport.h"

namespace {

using namespace profile_test;
using nlohmann::json;

// One member of the named-key text: its value kind (B byte, S signed byte, W 16-bit word, H 32-bit
// hexadecimal text, A byte array), its bytes in the image and the forms that have it.
struct Row {
    const char* name;
    char kind;
    size_t offset;
    size_t width;
    int form; // 0 both 240-byte forms, else the protocol
};

void AddCurve(std::vector<Row>& rows, const std::string& prefix, size_t offset) {
    static const std::vector<std::string> names = {"Modeb",       "YDivx",       "SpeedORpt1x",
                                                   "SmootORpt1y", "CurveORpt2x", "Res0ORpt2y"};
    static std::vector<std::string> keep; // the rows point at these texts
    keep.reserve(100);
    for (size_t k = 0; k < 6; ++k) {
        keep.push_back(prefix + names[k]);
        rows.push_back({keep.back().c_str(), k < 2 ? 'B' : 'S', offset + k, 1, 0});
    }
}

const std::vector<Row>& Rows240() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> r = {
            {"crc", 'W', 0, 2, 0},
            {"len", 'W', 2, 2, 0},
            {"motorSpeedIdx", 'B', 4, 1, 0x34},
            {"motorMax", 'B', 5, 1, 0x34},
            {"motorRes", 'A', 6, 3, 0x34},
            {"head_res", 'A', 4, 5, 0x35},
            {"triggerMode", 'B', 9, 1, 0},
            {"triggerLeftDZCenter", 'B', 10, 1, 0},
            {"triggerLeftDZSide", 'B', 11, 1, 0},
            {"triggerRightDZCenter", 'B', 12, 1, 0},
            {"triggerRightDZSide", 'B', 13, 1, 0},
            {"joystickCircleLimit", 'B', 14, 1, 0},
            {"stickTurn", 'B', 15, 1, 0},
            {"stickLeftDZCenter", 'B', 16, 1, 0},
            {"stickLeftDZSide", 'B', 17, 1, 0},
            {"stickRightDZCenter", 'B', 18, 1, 0},
            {"stickRightDZSide", 'B', 19, 1, 0},
        };
        AddCurve(r, "stickLeftCurve", 20);
        AddCurve(r, "stickRightCurve", 28);
        r.insert(r.end(), {{"sensorMode", 'B', 36, 1, 0},
                           {"sensorDir", 'B', 37, 1, 0},
                           {"sensorRightKey0", 'B', 38, 1, 0},
                           {"sensorRightKey1", 'B', 39, 1, 0},
                           {"sensorRightKeyBit", 'H', 40, 4, 0}});
        AddCurve(r, "sensorRightCurve0", 44);
        AddCurve(r, "sensorRightCurve1", 52);
        AddCurve(r, "sensorRightCurve2", 60);
        r.insert(r.end(), {{"sensorMin", 'B', 68, 1, 0},
                           {"sensorSwitch", 'H', 69, 4, 0},
                           {"res", 'A', 74, 6, 0},
                           {"turboSpeedIdx", 'B', 80, 1, 0},
                           {"turboKey", 'H', 81, 4, 0},
                           {"res2", 'A', 85, 27, 0x34},
                           {"motorMin", 'A', 85, 4, 0x35},
                           {"motorMax", 'A', 89, 4, 0x35},
                           {"motorSpeedIdx", 'B', 93, 1, 0x35},
                           {"res2", 'A', 94, 18, 0x35},
                           {"mapKeys", 'A', 112, 128, 0}});
        return r;
    }();
    return rows;
}
const std::vector<std::pair<size_t, size_t>> kZeros240 = {{26, 2}, {34, 2}, {50, 2},
                                                          {58, 2}, {66, 2}, {73, 1}};

// The larger forms: name, kind, offset in the 280-byte and in the 484-byte image, width in each.
struct LargeRow {
    const char* name;
    char kind;
    size_t offset280, offset484, width280, width484;
};
const std::vector<LargeRow> kRowsLarge = {
    {"crc", 'W', 0, 0, 2, 2},
    {"len", 'W', 2, 2, 2, 2},
    {"triggerMode", 'B', 4, 4, 1, 1},
    {"triggerLeftDZCenter", 'B', 5, 5, 1, 1},
    {"triggerLeftDZSide", 'B', 6, 6, 1, 1},
    {"triggerRightDZCenter", 'B', 7, 7, 1, 1},
    {"triggerRightDZSide", 'B', 8, 8, 1, 1},
    {"joystickCircleLimit", 'B', 12, 12, 1, 1},
    {"stickTurn", 'B', 13, 13, 1, 1},
    {"sensorMode", 'B', 76, 280, 1, 1},
    {"sensorSwitch", 'H', 77, 281, 4, 4},
    {"sensorRightKey0", 'B', 81, 285, 1, 1},
    {"sensorRightKey1", 'B', 82, 286, 1, 1},
    {"sensorDir", 'B', 83, 287, 1, 1},
    {"sensorMin", 'B', 84, 288, 1, 1},
    {"turboKey", 'H', 116, 320, 4, 4},
    {"turboSpeedIdx", 'B', 120, 324, 1, 1},
    {"motorMin", 'A', 124, 328, 4, 4},
    {"motorMax", 'A', 128, 332, 4, 4},
    {"motorSpeedIdx", 'B', 132, 336, 1, 1},
    {"res2", 'A', 133, 353, 19, 3},
    {"mapKeys", 'A', 152, 356, 128, 128},
};

template <class T> std::vector<Row> RowsOf() {
    std::vector<Row> rows;
    if constexpr (Form<T>::kSize == 240) {
        for (const Row& row : Rows240())
            if (row.form == 0 || row.form == Form<T>::kProtocol) rows.push_back(row);
    } else {
        bool b280 = Form<T>::kSize == 280;
        for (const LargeRow& row : kRowsLarge)
            rows.push_back({row.name, row.kind, b280 ? row.offset280 : row.offset484,
                            b280 ? row.width280 : row.width484, 0});
    }
    return rows;
}

json ValueOf(const Row& row, const std::vector<uint8_t>& image) {
    const uint8_t* at = image.data() + row.offset;
    switch (row.kind) {
    case 'B':
        return *at;
    case 'S':
        return int(int8_t(*at));
    case 'W': {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    case 'H': {
        uint32_t value;
        std::memcpy(&value, at, 4);
        char text[16];
        snprintf(text, sizeof text, "%X", value);
        return text;
    }
    default:
        return std::vector<uint8_t>(at, at + row.width);
    }
}

// The image the writer sends out as text: the current image with the profile written into it, its
// length and its CRC over the memory order.
template <class T>
std::vector<uint8_t> WrittenImage(const CProfileAdaptor& adaptor, const stProfile& profile) {
    T work = adaptor.CurrentPadSet<T>();
    Form<T>::Write(adaptor, profile, work);
    StoreU16(work.len, sizeof(T));
    // Bytes no member carries count as 0.
    std::vector<std::pair<size_t, size_t>> zeros = kZeros240;
    if constexpr (Form<T>::kSize == 280) zeros = {{85, 1}};
    if constexpr (Form<T>::kSize == 484) zeros = {{289, 1}};
    for (auto [offset, width] : zeros)
        std::fill_n(PadSetBytes(work).begin() + long(offset), width, uint8_t(0));
    StoreU16(work.crc, CProfileAdaptor::crc16_1021(PadSetBytes(work).data() + 2, sizeof(T) - 2));
    return BytesOf(work);
}

template <class T> T ImageOf(const std::vector<uint8_t>& bytes) {
    T image;
    std::memcpy(&image, bytes.data(), sizeof(T));
    return image;
}

template <class T> class NamedKeyJsonTest : public ConnectedAdaptorTest {};
using Forms = ::testing::Types<gamepad_set_240_v34_t, gamepad_set_240_v35_t, gamepad_set_280_v36_t,
                               gamepad_set_484_v37_t>;
TYPED_TEST_SUITE(NamedKeyJsonTest, Forms);

TYPED_TEST(NamedKeyJsonTest, EveryMemberHoldsItsImageFieldInNameOrderCompactly) {
    using T = TypeParam;
    this->template ConnectForm<T>();
    this->m_adaptor.template CurrentPadSet<T>() = RandomImage<T>(3);
    stProfile profile = EditedProfile();
    const std::vector<uint8_t> image = WrittenImage<T>(this->m_adaptor, profile);

    std::string text;
    ASSERT_TRUE(this->m_adaptor.Convert2BaseProfileJson(&profile, &text));
    EXPECT_EQ(text.find_first_of(" \r\n\t"), std::string::npos);
    json parsed = json::parse(text);
    const std::vector<Row> rows = RowsOf<T>();
    EXPECT_EQ(parsed.size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(parsed.contains(row.name));
        EXPECT_EQ(parsed[row.name], ValueOf(row, image));
    }
    // Members appear in ascending byte order of their names.
    std::vector<std::pair<size_t, std::string>> positions;
    for (const Row& row : rows)
        positions.push_back({text.find(std::string("\"") + row.name + "\":"), row.name});
    std::sort(positions.begin(), positions.end());
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_LT(positions[i - 1].second, positions[i].second);
    EXPECT_EQ(text.rfind("{\"crc\":", 0), 0u);
    EXPECT_EQ(positions.back().second, "turboSpeedIdx");
}

TEST(NamedKeyFormTest, The240ByteFormsCarryEveryByteOnce) {
    for (int protocol : {0x34, 0x35}) {
        SCOPED_TRACE(protocol);
        std::vector<int> covered(240, 0);
        int members = 0;
        for (const Row& row : Rows240()) {
            if (row.form != 0 && row.form != protocol) continue;
            ++members;
            for (size_t i = 0; i < row.width; ++i)
                ++covered[row.offset + i];
        }
        for (auto [offset, width] : kZeros240)
            for (size_t i = 0; i < width; ++i)
                ++covered[offset + i];
        EXPECT_EQ(members, protocol == 0x34 ? 58 : 59);
        EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), 240);
    }
}

using NamedKeyValueTest = ConnectedAdaptorTest;

TEST_F(NamedKeyValueTest, BytesSignedBytesAndHexadecimalTextsAreWrittenByKind) {
    Connect(240, 0x34);
    struct Case {
        size_t offset;
        std::vector<uint8_t> bytes; // placed in the current image
        const char* member;
        json value;
    };
    const std::vector<Case> cases = {
        {54, {200}, "sensorRightCurve1SpeedORpt1x", -56},
        {54, {127}, "sensorRightCurve1SpeedORpt1x", 127},
        {53, {200}, "sensorRightCurve1YDivx", 200},
        {69, {0, 0, 0, 0}, "sensorSwitch", "0"},
        {69, {0x1F, 0, 0, 0}, "sensorSwitch", "1F"},
        {69, {0xFF, 0xFF, 0xFF, 0xFF}, "sensorSwitch", "FFFFFFFF"},
        {69, {0x00, 0x00, 0x00, 0x80}, "sensorSwitch", "80000000"},
        {74, {1, 2, 3, 4, 5, 6}, "res", json::array({1, 2, 3, 4, 5, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        gamepad_set_240_v34_t current;
        std::copy(c.bytes.begin(), c.bytes.end(), PadSetBytes(current).begin() + long(c.offset));
        m_adaptor.CurrentPadSet<gamepad_set_240_v34_t>() = current;
        stProfile profile;
        std::string text;
        ASSERT_TRUE(m_adaptor.Convert2BaseProfileJson(&profile, &text));
        EXPECT_EQ(json::parse(text)[c.member], c.value);
        EXPECT_EQ(json::parse(text)["len"], 240);
    }
}

TEST_F(NamedKeyValueTest, ItsCrcIsTakenOverTheMemoryOrderUnlikeTheByteArrayForm) {
    Connect(240, 0x35);
    stProfile profile = EditedProfile();
    std::string named, bytes;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileJson(&profile, &named));
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &bytes));
    json array = json::parse(bytes);
    uint16_t byteArrayCrc = uint16_t(array[0].get<int>() << 8 | array[1].get<int>());
    uint16_t namedCrc = json::parse(named)["crc"];
    EXPECT_NE(namedCrc, byteArrayCrc);
    std::vector<uint8_t> image = WrittenImage<gamepad_set_240_v35_t>(m_adaptor, profile);
    EXPECT_EQ(namedCrc, CProfileAdaptor::crc16_1021(image.data() + 2, 238));
}

TEST_F(NamedKeyValueTest, WritingWithoutAKnownFormGivesNoText) {
    stProfile profile;
    for (auto [nSize, nProtocol] : std::vector<std::pair<int, int>>{{240, 0x36}, {0, 0}, {484, 0x36}}) {
        Connect(nSize, nProtocol);
        std::string text = "left over";
        EXPECT_FALSE(m_adaptor.Convert2BaseProfileJson(&profile, &text));
        EXPECT_EQ(text, "");
    }
}

// ---- reading, on a 0x35 controller unless a case says otherwise

template <class T> class NamedKeyRoundTripTest : public ConnectedAdaptorTest {};
using Forms240 = ::testing::Types<gamepad_set_240_v34_t, gamepad_set_240_v35_t>;
TYPED_TEST_SUITE(NamedKeyRoundTripTest, Forms240);

TYPED_TEST(NamedKeyRoundTripTest, TextReadBackGivesEveryCarriedFieldAndTheSharedName) {
    using T = TypeParam;
    this->template ConnectForm<T>();
    this->m_adaptor.template CurrentPadSet<T>() = RandomImage<T>(5);
    stProfile profile = EditedProfile();
    std::string text;
    ASSERT_TRUE(this->m_adaptor.Convert2BaseProfileJson(&profile, &text));

    stNetSharedConfig config;
    strcpy(config.configName, "Shared ü");
    config.configJson = text.c_str();
    config.len = 240;
    stProfile read;
    read.nId = 5;
    const stProfile expected = Expected<T>(this->m_adaptor, profile, read);
    ASSERT_TRUE(this->m_adaptor.Convert2AppBaseProfile(config, &read));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(std::wstring(read.sName), L"Shared ü");
    EXPECT_EQ(read.nId, 5) << "the shared reader sets no id";
}

class NamedKeyReadTest : public ConnectedAdaptorTest {
protected:
    using T = gamepad_set_240_v35_t;
    void SetUp() override {
        ConnectedAdaptorTest::SetUp();
        Connect(240, 0x35);
        m_adaptor.CurrentPadSet<T>() = RandomImage<T>(9);
        m_profile = EditedProfile();
        std::string text;
        ASSERT_TRUE(m_adaptor.Convert2BaseProfileJson(&m_profile, &text));
        m_json = json::parse(text);
        m_image = WrittenImage<T>(m_adaptor, m_profile);
    }
    // The text with its "crc" fitted to the image the reader should build from it.
    static std::string Sealed(json text, const std::vector<uint8_t>& image) {
        text["crc"] = CProfileAdaptor::crc16_1021(image.data() + 2, image.size() - 2);
        return text.dump();
    }
    bool Read(const std::string& text, stProfile& profile, int nLen = 240, const char* pszJson = "") {
        stNetSharedConfig config;
        strcpy(config.configName, "Read");
        config.configJson = pszJson ? (pszJson[0] ? pszJson : text.c_str()) : nullptr;
        config.len = nLen;
        return m_adaptor.Convert2AppBaseProfile(config, &profile);
    }

    stProfile m_profile;
    json m_json;
    std::vector<uint8_t> m_image;
};

TEST_F(NamedKeyReadTest, ValuesAreReadByTheirKindsRules) {
    struct Case {
        const char* name;
        std::function<void(json&, std::vector<uint8_t>&)> change;
    };
    auto hex = [](const char* text, uint32_t value) {
        return [=](json& j, std::vector<uint8_t>& image) {
            j["sensorMode"] = 3; // the motion trigger keys then read the mask
            image[36] = 3;
            j["sensorRightKeyBit"] = text;
            std::memcpy(&image[40], &value, 4);
        };
    };
    const std::vector<Case> cases = {
        {"hex lower case", hex("1f", 0x1F)},
        {"hex prefix", hex("0x1f", 0x1F)},
        {"hex upper prefix", hex("0X1F", 0x1F)},
        {"hex stops at a letter beyond F", hex("1fz", 0x1F)},
        {"hex leading blank", hex(" 1F", 0x1F)},
        {"hex plus sign", hex("+1F", 0x1F)},
        {"hex without digits", hex("zz", 0)},
        {"hex minus", hex("-1", 0xFFFFFFFF)},
        {"hex all bits", hex("FFFFFFFF", 0xFFFFFFFF)},
        {"motorMax number fills every bound",
         [](json& j, std::vector<uint8_t>& image) {
             j["motorMax"] = 200;
             std::fill(image.begin() + 89, image.begin() + 93, 200);
         }},
        {"motorMax array",
         [](json& j, std::vector<uint8_t>& image) {
             j["motorMax"] = {1, 2, 3, 4};
             std::copy_n(std::vector<uint8_t>{1, 2, 3, 4}.begin(), 4, image.begin() + 89);
         }},
        {"motorMin missing is zero",
         [](json& j, std::vector<uint8_t>& image) {
             j.erase("motorMin");
             std::fill(image.begin() + 85, image.begin() + 89, 0);
         }},
        {"head_res missing is zero",
         [](json& j, std::vector<uint8_t>& image) {
             j.erase("head_res");
             std::fill(image.begin() + 4, image.begin() + 9, 0);
         }},
        {"head_res empty object is zero",
         [](json& j, std::vector<uint8_t>& image) {
             j["head_res"] = json::object();
             std::fill(image.begin() + 4, image.begin() + 9, 0);
         }},
        {"short res",
         [](json& j, std::vector<uint8_t>& image) {
             j["res"] = {9};
             std::fill(image.begin() + 74, image.begin() + 80, 0);
             image[74] = 9;
         }},
        {"res as a lone number",
         [](json& j, std::vector<uint8_t>& image) {
             j["res"] = 9;
             std::fill(image.begin() + 74, image.begin() + 80, 0);
             image[74] = 9;
         }},
        {"res missing",
         [](json& j, std::vector<uint8_t>& image) {
             j.erase("res");
             std::fill(image.begin() + 74, image.begin() + 80, 0);
         }},
        {"signed byte",
         [](json& j, std::vector<uint8_t>& image) {
             j["stickLeftCurveSpeedORpt1x"] = -56;
             image[22] = 200;
         }},
        {"two key records",
         [](json& j, std::vector<uint8_t>& image) {
             j["mapKeys"] = {1, 4, 0xFF, 0xFF, 2, 0, 0x04, 0};
             std::fill(image.begin() + 112, image.end(), 0);
             std::copy_n(std::vector<uint8_t>{1, 4, 0xFF, 0xFF, 2, 0, 0x04, 0}.begin(), 8,
                         image.begin() + 112);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = m_json;
        std::vector<uint8_t> image = m_image;
        c.change(j, image);
        stProfile read;
        stProfile expected;
        Form<T>::Read(ImageOf<T>(image), expected);
        ASSERT_TRUE(Read(Sealed(j, image), read));
        EXPECT_EQ(read, expected);
    }
    stProfile read;
    EXPECT_TRUE(Read(m_json.dump(2), read)) << "any layout";
}

TEST_F(NamedKeyReadTest, BadTextsFailAndLeaveTheProfileAsItWas) {
    struct Case {
        std::string name;
        std::function<void(json&)> change; // the text is then sealed
        std::string raw;                   // used instead when not empty
        bool bLogged;
        int nLen = 240;
        bool bNullText = false;
    };
    auto set = [](const char* member, json value) { return [=](json& j) { j[member] = value; }; };
    auto drop = [](const char* member) { return [=](json& j) { j.erase(member); }; };
    const std::string valid = m_json.dump();
    const std::vector<Case> cases = {
        {"not JSON", nullptr, "{", true},
        {"truncated", nullptr, valid.substr(0, valid.size() / 2), true},
        {"byte-array text", nullptr, "[1,2,3]", true},
        {"null", nullptr, "null", true},
        {"comment", nullptr, valid + "// shared", true},
        {"no crc", drop("crc"), "", true},
        {"no len", drop("len"), "", true},
        {"no mapKeys", drop("mapKeys"), "", true},
        {"no sensorSwitch", drop("sensorSwitch"), "", true},
        {"no triggerMode", drop("triggerMode"), "", true},
        {"mapKeys too long", set("mapKeys", std::vector<int>(132, 0)), "", true},
        {"mapKeys not whole records", set("mapKeys", std::vector<int>(6, 0)), "", true},
        {"mapKeys not an array", set("mapKeys", "x"), "", true},
        {"byte above 255", set("triggerMode", 300), "", true},
        {"negative byte", set("triggerMode", -1), "", true},
        {"fractional byte", set("triggerMode", 3.9), "", true},
        {"boolean byte", set("triggerMode", true), "", true},
        {"text byte", set("triggerMode", "1"), "", true},
        {"null byte", set("triggerMode", nullptr), "", true},
        {"signed byte above 127", set("stickLeftCurveSpeedORpt1x", 200), "", true},
        {"signed byte below -128", set("stickLeftCurveSpeedORpt1x", -129), "", true},
        {"hex as a number", set("sensorSwitch", 5), "", true},
        {"hex above 32 bits", set("sensorSwitch", "100000000"), "", true},
        {"res too long", set("res", std::vector<int>(7, 0)), "", true},
        {"res text", set("res", "x"), "", true},
        {"res with a text", set("res", json::array({1, "a"})), "", true},
        {"res boolean", set("res", true), "", true},
        {"motorMax of one element", set("motorMax", json::array({5})), "", true},
        {"motorMax text", set("motorMax", "x"), "", true},
        {"motorMax object", set("motorMax", json::object({{"a", 1}})), "", true},
        {"motorMin too long", set("motorMin", std::vector<int>(5, 1)), "", true},
        {"head_res object", set("head_res", json::object({{"a", 1}})), "", true},
        {"len above 16 bits", set("len", 70000), "", true},
        {"len of another image", set("len", 280), "", false},
        {"len zero", set("len", 0), "", false},
        {"crc off by one", [](json& j) { j["crc"] = (j["crc"].get<int>() + 1) % 65536; }, "", false},
        {"configuration of another size", nullptr, valid, false, 484},
        {"configuration without size", nullptr, valid, false, 0},
        {"blank text", nullptr, " \r\n \r\n", false},
        {"no text", nullptr, valid, false, 240, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.raw;
        if (c.change) {
            json j = m_json;
            c.change(j);
            bool bKeepCrc = c.name == "crc off by one" || c.name == "no crc";
            text = bKeepCrc ? j.dump() : Sealed(j, m_image);
        }
        stProfile profile(L"Kept");
        profile.nId = 3;
        profile.motion.nSensitivity = 1;
        const stProfile before = profile;
        int nLogged = JsonExceptionLines("CProfileAdaptor::Convert2AppBaseProfile");
        EXPECT_FALSE(Read(text, profile, c.nLen, c.bNullText ? nullptr : ""));
        EXPECT_TRUE(SameProfile(profile, before));
        EXPECT_EQ(JsonExceptionLines("CProfileAdaptor::Convert2AppBaseProfile") > nLogged, c.bLogged);
    }
}

} // namespace
