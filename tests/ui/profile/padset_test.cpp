#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "profile/ProfileAdaptor.h"

namespace {

// ---- the forms, so that one test can run over all four
template <class Image> struct Form;
template <> struct Form<gamepad_set_240_v34_t> {
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_240_v34_t& i) {
        a.Implant2PadSet_v34(p, i);
    }
    static void Read(const gamepad_set_240_v34_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_240_v34(i, p);
    }
    static constexpr size_t kMotorSpeedIdx = 4;
};
template <> struct Form<gamepad_set_240_v35_t> {
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_240_v35_t& i) {
        a.Implant2PadSet_v35(p, i);
    }
    static void Read(const gamepad_set_240_v35_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_240_v35(i, p);
    }
    static constexpr size_t kMotorSpeedIdx = 93;
};
template <> struct Form<gamepad_set_280_v36_t> {
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_280_v36_t& i) {
        a.Implant2PadSet_v36(p, i);
    }
    static void Read(const gamepad_set_280_v36_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_280_v36(i, p);
    }
    static constexpr size_t kMotorSpeedIdx = 132;
};
template <> struct Form<gamepad_set_484_v37_t> {
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_484_v37_t& i) {
        a.Implant2PadSet_v37(p, i);
    }
    static void Read(const gamepad_set_484_v37_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_484_v37(i, p);
    }
    static constexpr size_t kMotorSpeedIdx = 336;
};

template <class Image> Image Filled(uint8_t value) {
    Image image;
    std::ranges::fill(PadSetBytes(image), value);
    return image;
}

template <class Image> Image Random(unsigned seed) {
    Image image;
    std::mt19937 generator(seed);
    for (uint8_t& b : PadSetBytes(image))
        b = uint8_t(generator());
    return image;
}

// Bytes placed at an offset of an otherwise uniform image.
struct Golden {
    size_t offset;
    std::vector<uint8_t> bytes;
};

template <class Image>
void ExpectBytes(const Image& image, uint8_t background, const std::vector<Golden>& golden) {
    std::vector<uint8_t> expected(sizeof(Image), background);
    for (const Golden& g : golden) {
        ASSERT_LE(g.offset + g.bytes.size(), expected.size());
        std::copy(g.bytes.begin(), g.bytes.end(), expected.begin() + long(g.offset));
    }
    auto actual = PadSetBytes(image);
    std::ostringstream diff;
    for (size_t i = 0; i < expected.size(); ++i)
        if (actual[i] != expected[i])
            diff << "byte " << i << ": 0x" << std::hex << int(actual[i]) << " not 0x" << int(expected[i])
                 << std::dec << "\n";
    EXPECT_EQ(diff.str(), "");
}

template <class Image> std::vector<uint8_t> BytesOf(const Image& image) {
    auto bytes = PadSetBytes(image);
    return {bytes.begin(), bytes.end()};
}

// A profile with a distinct value in every carried field.
stProfile RichProfile() {
    stProfile p(L"rich");
    stMotion& m = p.motion;
    m.nSensitivity = 61;
    m.nHVRatio = 12;
    m.nResponse = 43;
    m.nDeadzone = 3;
    m.nSensorMode = 3;
    m.nAxialSimulation = 1;
    m.vecTriggerKeys = {0, 4};
    m.bAxisReversal_x = 1;
    m.nShockGrade = 5;
    m.nMotorMin = 20;
    m.nMotorMax = 200;
    m.nMotorMinLeft = 11;
    m.nMotorMaxLeft = 201;
    m.nMotorMinRight = 12;
    m.nMotorMaxRight = 202;
    m.enumSensorModeThis = 2;
    m.enumResponseMode = 1;

    stJoystick& left = p.joystick[0];
    left.nDeadzone = 7;
    left.nCurveType = 1;
    left.ptCurveB[1] = {70, 45};
    left.bRectangularBoundary = 1;
    left.bDynamicCalibration = 1;
    left.bAxisReversal_y = 1;
    left.curve[1].ptCurve[2] = {70, 45};
    left.curve[1].nStabilization = -5;
    left.curve[1].ptAux = {3, -2};
    left.curve[1].ptCenterOffset = {-5, 40000};
    left.curve[2].nSwitchKey = 5;
    left.curve[0].directional[0].nPercent = 80;
    left.curve[0].directional[0].key.vecKeys = {8}; // the pad's Up

    stJoystick& right = p.joystick[1];
    right.nDeadzone = 9;
    right.nCurveType = 3;
    right.bDynamicFilter = 1;
    right.bAxisReversal_x = 1;
    right.bAxisReversal_y = 1;
    right.curve[0].nSlotState = 2;
    right.curve[2].directional[3].nPercent = 55;
    right.curve[2].directional[3].key.nMapType = 1;
    right.curve[2].directional[3].key.vecKeys = {0x43, 0x56};

    p.trigger[0] = {12, 90, 0};
    p.trigger[1] = {8, 97, 1};

    p.keymap[4].vecKeys = {5, 12}; // A gives B and LB
    p.keymap[4].bTurbo = 1;
    p.keymap[19].nMapType = 1; // Menu types Ctrl+C
    p.keymap[19].vecKeys = {0xA2, 0x43};
    p.keymap[19].bTurbo = 1;
    p.keymap[18].bTurbo = 1; // Share cannot repeat as a controller key
    p.keymap[13].bTurbo = 1; // LT keeps its function and repeats
    return p;
}

// Key records of the rich profile at the start of mapKeys: A (bit 0) and Menu (bit 11); all others 0.
std::vector<uint8_t> RichKeyRecords() {
    std::vector<uint8_t> records(128, 0);
    const uint8_t a[] = {0x01, 0x01, 0x06, 0xFF}, menu[] = {0x02, 0x01, 0x06, 0x00};
    std::copy(std::begin(a), std::end(a), records.begin());
    std::copy(std::begin(menu), std::end(menu), records.begin() + 44);
    return records;
}

// Turbo mask of the rich profile over 0xA5A5A5A5: A, LT and Menu set, every named key's other bit
// cleared, bits of no key (2, 5, 12, 20-22, 27-31) kept.
const std::vector<uint8_t> kRichTurbo = {0x25, 0x09, 0x20, 0xA0};

const std::vector<uint8_t> kDefaultBlock36 = {0x01, 0x20, 0x0C, 0x00, 0x1E, 0x1E, 0x46, 0x46, 0x5F, 0x64};

std::vector<uint8_t> Block36(uint8_t slot, uint8_t key, int8_t bx = 70, int8_t by = 70) {
    std::vector<uint8_t> b = kDefaultBlock36;
    b[0] = slot;
    b[1] = key;
    b[6] = uint8_t(bx);
    b[7] = uint8_t(by);
    return b;
}

// A 484-byte curve block over 0xA5: the 280-byte part, stabilization, the kept byte, four 16-bit values
// and four directional triggers whose kept bytes stay.
std::vector<uint8_t> Block37(const std::vector<uint8_t>& head, uint8_t stabilization,
                             const std::vector<uint8_t>& values = std::vector<uint8_t>(8, 0)) {
    std::vector<uint8_t> b = head;
    b.push_back(stabilization);
    b.push_back(0xA5);
    b.insert(b.end(), values.begin(), values.end());
    for (int d = 0; d < 4; ++d)
        b.insert(b.end(), {0x00, 0xA5, 0x00, 0x00, 0x00, 0x00});
    return b;
}

class PadSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = *CGlobal::GetInstance()->GetGlobalParam();
        Connect(DT_VORBO_SERIES, VEXO_TOLK);
        m_adaptor = std::make_unique<CProfileAdaptor>();
        m_adaptor->CurrentPadSet<gamepad_set_240_v34_t>().motorSpeedIdx = kCurrentSpeed;
        m_adaptor->CurrentPadSet<gamepad_set_240_v35_t>().motorSpeedIdx = kCurrentSpeed;
        m_adaptor->CurrentPadSet<gamepad_set_280_v36_t>().motorSpeedIdx = kCurrentSpeed;
        m_adaptor->CurrentPadSet<gamepad_set_484_v37_t>().motorSpeedIdx = kCurrentSpeed;
    }
    void TearDown() override { *CGlobal::GetInstance()->GetGlobalParam() = m_saved; }

    static void Connect(int nDeviceType, int nModel) {
        CGlobal::GetInstance()->GetGlobalParam()->nDeviceType = nDeviceType;
        CGlobal::GetInstance()->GetGlobalParam()->nDeviceSubType = nModel;
    }
    template <class Image> Image Written(const stProfile& profile, uint8_t background = 0xA5) {
        Image image = Filled<Image>(background);
        Form<Image>::Write(*m_adaptor, profile, image);
        return image;
    }

    static constexpr uint8_t kCurrentSpeed = 0x3C; // the controller's own vibration index
    std::unique_ptr<CProfileAdaptor> m_adaptor;

private:
    stGlobalParam m_saved;
};

TEST_F(PadSetTest, The34WriterChangesOnlyTheCarriedBytes) {
    auto image = Written<gamepad_set_240_v34_t>(RichProfile());
    ExpectBytes(image, 0xA5,
                {{4, {0x55}}, // the Tolk's grade in both nibbles
                 {9, {0xA6, 0x0C, 0x0A, 0x08, 0x03, 0xC3, 0xB6, 0x07}},
                 {18, {0x09}},
                 {22, {0x1E, 0x1E, 0x46, 0x2D}},
                 {30, {0x1E, 0x1E, 0x1E, 0x28}},
                 {36, {0x03, 0xAD}},
                 {40, {0x41, 0x00, 0x00, 0x00}},
                 {45, {0x0C, 0x3D}},
                 {48, {0x2B}},
                 {68, {0x03}},
                 {81, kRichTurbo},
                 {112, RichKeyRecords()}});
}

TEST_F(PadSetTest, The35WriterChangesOnlyTheCarriedBytes) {
    auto image = Written<gamepad_set_240_v35_t>(RichProfile());
    ExpectBytes(image, 0xA5,
                {{9, {0xA6, 0x0C, 0x0A, 0x08, 0x03, 0xC3, 0xB6, 0x07}},
                 {18, {0x09}},
                 {22, {0x1E, 0x1E, 0x46, 0x2D}},
                 {30, {0x1E, 0x1E, 0x1E, 0x28}},
                 {36, {0x03, 0xAD}},
                 {40, {0x41, 0x00, 0x00, 0x00}},
                 {45, {0x0C, 0x3D}},
                 {48, {0x2B}},
                 {68, {0x03}},
                 {81, kRichTurbo},
                 {85, {20, 20, 20, 20, 200, 200, 200, 200, 0x55}},
                 {112, RichKeyRecords()}});
}

TEST_F(PadSetTest, The36WriterChangesOnlyTheCarriedBytes) {
    auto image = Written<gamepad_set_280_v36_t>(RichProfile());
    std::vector<uint8_t> blocks;
    for (const auto& b : {Block36(1, 32), Block36(2, 32), Block36(1, 32, 70, 45), Block36(1, 32),
                          Block36(1, 5), Block36(1, 32)})
        blocks.insert(blocks.end(), b.begin(), b.end());
    ExpectBytes(image, 0xA5,
                {{4, {0xA6, 0x0C, 0x0A, 0x08, 0x03}},
                 {12, {0xC3, 0xB6}},
                 {14, blocks},
                 {76, {0x12, 0x41, 0x00, 0x00, 0x00}},
                 {83, {0xAD, 0x03}},
                 {87, {0x0C, 0x3D}},
                 {90, {0x2B}},
                 {116, kRichTurbo},
                 {124, {11, 12}},
                 {128, {201, 202}},
                 {132, {kCurrentSpeed}}, // the Tolk keeps the controller's own index here
                 {152, RichKeyRecords()}});
}

TEST_F(PadSetTest, The37WriterChangesOnlyTheCarriedBytes) {
    auto image = Written<gamepad_set_484_v37_t>(RichProfile());
    std::vector<uint8_t> leftDefault = Block37(Block36(1, 32), 0);
    const uint8_t up[] = {80, 0xA5, 0x01, 0x10, 0xFF, 0xFF}; // Up: controller key at bit 16
    std::copy(std::begin(up), std::end(up), leftDefault.begin() + 20);
    std::vector<uint8_t> rightCurve2 = Block37(Block36(1, 32), 0);
    const uint8_t right[] = {55, 0xA5, 0x02, 0x00, 0x06, 0x19}; // keyboard C, V
    std::copy(std::begin(right), std::end(right), rightCurve2.begin() + 20 + 18);
    std::vector<uint8_t> blocks;
    for (const auto& b :
         {leftDefault, Block37(Block36(2, 32), 0),
          Block37(Block36(1, 32, 70, 45), 0xFB, {0x03, 0x00, 0xFE, 0xFF, 0xFB, 0xFF, 0x40, 0x9C}),
          Block37(Block36(1, 32), 0), Block37(Block36(1, 5), 0), rightCurve2})
        blocks.insert(blocks.end(), b.begin(), b.end());
    ASSERT_EQ(blocks.size(), 264u);
    ExpectBytes(image, 0xA5,
                {{4, {0xA6, 0x0C, 0x0A, 0x08, 0x03}},
                 {12, {0xC3, 0xB6}},
                 {14, blocks},
                 {280, {0x12, 0x41, 0x00, 0x00, 0x00}},
                 {287, {0xAD, 0x03}},
                 {291, {0x0C, 0x3D}},
                 {294, {0x2B}},
                 {320, kRichTurbo},
                 {328, {11, 12}},
                 {332, {201, 202}},
                 {336, {kCurrentSpeed}},
                 {356, RichKeyRecords()}});
}

TEST_F(PadSetTest, NewImagesHoldOnlyTheirLengthAndNoSensorKeys) {
    auto check = [](auto image, size_t size, size_t sensorKey0) {
        SCOPED_TRACE(size);
        ExpectBytes(image, 0, {{2, {uint8_t(size & 0xFF), uint8_t(size >> 8)}}, {sensorKey0, {32, 32}}});
    };
    check(gamepad_set_240_v34_t(), 240, 38);
    check(gamepad_set_240_v35_t(), 240, 38);
    check(gamepad_set_280_v36_t(), 280, 81);
    check(gamepad_set_484_v37_t(), 484, 285);

    gamepad_set_484_v37_t image = Filled<gamepad_set_484_v37_t>(0);
    image.sensorRightKey1 = 7;
    ApplySensorKeyDefault(image);
    EXPECT_EQ(image.sensorRightKey0, 32);
    EXPECT_EQ(image.sensorRightKey1, 7) << "only a 0 becomes 32";
}

// ---- every form: image to profile to image
template <class Image> class PadSetFormTest : public PadSetTest {};
using Forms = ::testing::Types<gamepad_set_240_v34_t, gamepad_set_240_v35_t, gamepad_set_280_v36_t,
                               gamepad_set_484_v37_t>;
TYPED_TEST_SUITE(PadSetFormTest, Forms);

TYPED_TEST(PadSetFormTest, ImageToProfileToImageIsByteIdentical) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // An image as the controller could report it: the profile's bytes over arbitrary kept bytes.
        TypeParam image = Random<TypeParam>(seed);
        Form<TypeParam>::Write(*this->m_adaptor, RichProfile(), image);
        const std::vector<uint8_t> reported = BytesOf(image);

        stProfile decoded;
        Form<TypeParam>::Read(image, decoded);
        TypeParam again = image;
        Form<TypeParam>::Write(*this->m_adaptor, decoded, again);
        EXPECT_EQ(BytesOf(again), reported);
    }
}

TYPED_TEST(PadSetFormTest, ProfileComesBackWithOnlyTheDocumentedChanges) {
    const stProfile rich = RichProfile();
    TypeParam image = Random<TypeParam>(7);
    Form<TypeParam>::Write(*this->m_adaptor, rich, image);

    stProfile back = rich; // fields an image does not carry keep their values
    Form<TypeParam>::Read(image, back);

    stProfile expected = rich;
    expected.motion.vecTriggerKeys = {4, 0};  // by device key bit
    expected.joystick[0].bAxisReversal_y = 2; // axis fields come back as their masked bits
    expected.joystick[1].bAxisReversal_x = 16;
    expected.joystick[1].bAxisReversal_y = 32;
    expected.keymap[18].bTurbo = 0; // Share cannot repeat as a controller key
    if constexpr (sizeof(TypeParam) > 240) {
        expected.motion.nSensorMode = 0x12;        // the whole mode byte
        expected.motion.nShockGrade = 0x3C & 0x0F; // the controller's own index came back
        expected.joystick[1].nCurveType = 0;       // the right Curve1 slot holds preset 0's points
        expected.joystick[1].ptCurveA[0] = {30, 30};
        expected.joystick[1].ptCurveB[0] = {70, 70};
    }
    if constexpr (sizeof(TypeParam) == 484) expected.joystick[0].curve[1].ptCenterOffset.y = 40000 - 65536;
    EXPECT_TRUE(back == expected);
    // The parts one by one, to say which differs.
    EXPECT_TRUE(back.motion == expected.motion);
    EXPECT_EQ(back.motion.nShockGrade, expected.motion.nShockGrade);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(back.trigger[s] == expected.trigger[s]);
        const stJoystick& a = back.joystick[s];
        const stJoystick& b = expected.joystick[s];
        EXPECT_EQ(a.nCurveType, b.nCurveType);
        EXPECT_EQ(a.bAxisReversal_x, b.bAxisReversal_x);
        EXPECT_EQ(a.bAxisReversal_y, b.bAxisReversal_y);
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(a.curve[c] == b.curve[c]) << "slot " << c;
    }
    for (int i = 0; i < kProfileKeyMapCount; ++i)
        EXPECT_TRUE(back.keymap[i] == expected.keymap[i]) << "key map " << i;
}

TYPED_TEST(PadSetFormTest, KeyMapsWithoutARecordAreNeitherWrittenNorRead) {
    stProfile profile;
    profile.keymap[5].nKey = -2; // marked to skip: B's record stays empty
    profile.keymap[5].vecKeys = {6};
    profile.keymap[5].bTurbo = 1;
    profile.keymap[25].vecKeys = {4}; // no controller key
    profile.keymap[25].bTurbo = 1;
    TypeParam image = Filled<TypeParam>(0xFF);
    Form<TypeParam>::Write(*this->m_adaptor, profile, image);
    for (const gamepad_keymap_t& record : image.mapKeys)
        EXPECT_EQ(record.type | record.keys[0], 0);
    uint32_t turbo = LoadU32(image.turboKey);
    EXPECT_EQ(turbo & 0x2, 0x2u) << "B's turbo bit is nobody's to clear";
    EXPECT_EQ(turbo & 0x1, 0u) << "A's bit is cleared by A's key map";

    for (gamepad_keymap_t& record : image.mapKeys)
        record = {1, {0x00, 0x01, 0x03}};
    StoreU32(image.turboKey, 0xFFFFFFFF);
    Form<TypeParam>::Read(image, profile);
    EXPECT_EQ(profile.keymap[5].vecKeys, std::vector<int>{6});
    EXPECT_EQ(profile.keymap[25].vecKeys, std::vector<int>{4});
    EXPECT_EQ(profile.keymap[25].nMapType, 0);
    EXPECT_EQ(profile.keymap[6].vecKeys, (std::vector<int>{4, 5, 6})) << "records read as A, B, X";
    EXPECT_EQ(profile.keymap[6].bTurbo, 1);
    EXPECT_EQ(profile.keymap[19].bTurbo, 0) << "Menu cannot repeat as a controller key";
}

// A key bound to itself plus other keys (A to A+X) reaches the controller as a controller-key record
// and comes back as the user made it.
TYPED_TEST(PadSetFormTest, AKeyBoundToItselfAndOthersSurvivesTheControllerRoundTrip) {
    const std::vector<std::vector<int>> bindings = {{4, 6}, {4, 5, 7}, {4}, {6, 4}};
    for (const auto& keys : bindings) {
        SCOPED_TRACE(::testing::PrintToString(keys));
        stProfile profile;
        int a = -1;
        for (int i = 0; i < kProfileKeyMapCount; ++i)
            if (profile.keymap[i].nKey == 4) a = i;
        ASSERT_GE(a, 0) << "no key map of A";
        profile.keymap[a].nMapType = 0;
        profile.keymap[a].vecKeys = keys;
        TypeParam image = Filled<TypeParam>(0x00);
        Form<TypeParam>::Write(*this->m_adaptor, profile, image);
        EXPECT_EQ(image.mapKeys[0].type, keys.size() == 1 ? 0 : 1) << "A's record";

        stProfile back;
        Form<TypeParam>::Read(image, back);
        EXPECT_EQ(back.keymap[a].vecKeys, keys);
        EXPECT_EQ(back.keymap[a].nMapType, 0);
    }
}

TYPED_TEST(PadSetFormTest, TurboFollowsTheMapTypeOfTheKey) {
    stProfile profile;
    profile.keymap[19].bTurbo = 1; // Menu as a controller key: no turbo
    TypeParam image = Filled<TypeParam>(0xFF);
    Form<TypeParam>::Write(*this->m_adaptor, profile, image);
    EXPECT_EQ(LoadU32(image.turboKey) & 0x800, 0u);

    profile.keymap[19].nMapType = 1;
    profile.keymap[19].vecKeys = {0x41};
    image = Filled<TypeParam>(0x00);
    Form<TypeParam>::Write(*this->m_adaptor, profile, image);
    EXPECT_EQ(LoadU32(image.turboKey), 0x800u);

    profile.keymap[19].nMapType = 5; // a map type neither writes nor clears the bit
    image = Filled<TypeParam>(0x00);
    StoreU32(image.turboKey, 0x800);
    Form<TypeParam>::Write(*this->m_adaptor, profile, image);
    EXPECT_EQ(LoadU32(image.turboKey), 0x800u);
}

TYPED_TEST(PadSetFormTest, TriggerBytesStoreTheFarEndFromTheTop) {
    stProfile profile;
    TypeParam image = Filled<TypeParam>(0);
    Form<TypeParam>::Write(*this->m_adaptor, profile, image);
    EXPECT_EQ(image.triggerLeftDZSide, 5);
    image.triggerRightDZSide = 150; // beyond the top reads as a negative end
    Form<TypeParam>::Read(image, profile);
    EXPECT_EQ(profile.trigger[0].nDeadzoneMax, 95);
    EXPECT_EQ(profile.trigger[1].nDeadzoneMax, -50);
}

struct VibrationCase {
    int nDeviceType;
    int nModel;
    int n240;   // motorSpeedIdx of the 240-byte forms; -1: unchanged
    int nLarge; // of the 280- and 484-byte forms
};

TYPED_TEST(PadSetFormTest, VibrationIndexFollowsTheConnectedModel) {
    constexpr int kCurrent = PadSetTest::kCurrentSpeed;
    const std::vector<VibrationCase> cases = {
        {0, VEXO_TOLK, 0x55, kCurrent},
        {0, VEXO_FENK, kCurrent, kCurrent},
        {0, VEXO_AMBRIEL2_PRO, kCurrent, kCurrent},
        {0, VEXO_PRILL, kCurrent, kCurrent},
        {0, VEXO_VANDREL, kCurrent, kCurrent},
        {0, VEXO_FENK_HALL, kCurrent, kCurrent},
        {0, VEXO_TORVY2, -1, -1},
        {0, VEXO_TORVY2_DONGLE, -1, -1},
        {0, VEXO_DEVICE_UNK, -1, -1},
        {DT_TOLK_DONGLE, VEXO_TOLK, -1, -1},
        {DT_FENK_UDISK, VEXO_FENK, -1, -1},
    };
    stProfile profile;
    profile.motion.nShockGrade = 0x25; // only the low nibble counts
    for (const VibrationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDeviceType << "/" << c.nModel);
        this->Connect(c.nDeviceType, c.nModel);
        TypeParam image = Filled<TypeParam>(0xA7);
        Form<TypeParam>::Write(*this->m_adaptor, profile, image);
        int expected = sizeof(TypeParam) == 240 ? c.n240 : c.nLarge;
        EXPECT_EQ(PadSetBytes(image)[Form<TypeParam>::kMotorSpeedIdx], expected < 0 ? 0xA7 : expected);

        stProfile back;
        Form<TypeParam>::Read(image, back);
        EXPECT_EQ(back.motion.nShockGrade, PadSetBytes(image)[Form<TypeParam>::kMotorSpeedIdx] & 0x0F);
    }
    // Writing into the adaptor's own image keeps its index.
    this->Connect(0, VEXO_FENK);
    TypeParam& current = this->m_adaptor->template CurrentPadSet<TypeParam>();
    Form<TypeParam>::Write(*this->m_adaptor, profile, current);
    EXPECT_EQ(PadSetBytes(current)[Form<TypeParam>::kMotorSpeedIdx], kCurrent);
}

// ---- the 240-byte forms' motion mode
TEST_F(PadSetTest, MotionModeDecidesWhichSensorBitsTheWriterTouches) {
    stProfile profile = RichProfile();
    profile.motion.nSensorMode = 0;
    auto image = Written<gamepad_set_240_v35_t>(profile);
    EXPECT_EQ(LoadU32(image.sensorRightKeyBit), 0u);
    EXPECT_EQ(image.sensorDir, 0xA5);

    profile.motion.nSensorMode = 1;
    profile.motion.bAxisReversal_x = 1;
    profile.motion.bAxisReversal_y = 1;
    profile.motion.nAxialSimulation = 0;
    image = Written<gamepad_set_240_v35_t>(profile);
    EXPECT_EQ(image.sensorDir, 0xA5 | 0x06);
    EXPECT_EQ(LoadU32(image.sensorRightKeyBit), 0u);

    stProfile back;
    back.motion.vecTriggerKeys = {9};
    CProfileAdaptor::ExtractFromPadSet_240_v35(image, back);
    EXPECT_EQ(back.motion.nSensorMode, 1);
    EXPECT_EQ(back.motion.bAxisReversal_x + back.motion.bAxisReversal_y, 2);
    EXPECT_EQ(back.motion.nAxialSimulation, 1) << "the 0x35 form reads bit 0 in every mode";
    EXPECT_EQ(back.motion.vecTriggerKeys, std::vector<int>{9}) << "the key list belongs to mode 3";

    stProfile back34;
    auto image34 = Written<gamepad_set_240_v34_t>(profile);
    CProfileAdaptor::ExtractFromPadSet_240_v34(image34, back34);
    EXPECT_EQ(back34.motion.nAxialSimulation, 0) << "the 0x34 form reads bit 0 only in modes 2 and 3";
}

TEST_F(PadSetTest, APresetIndexOutsideTheFourLeavesTheCurveBytes) {
    stProfile profile;
    profile.joystick[0].nCurveType = 7;
    profile.joystick[1].nCurveType = -1;
    auto image = Written<gamepad_set_240_v34_t>(profile);
    for (size_t at : {22, 23, 24, 25, 30, 31, 32, 33})
        EXPECT_EQ(PadSetBytes(image)[at], 0xA5) << at;
    EXPECT_EQ(image.stickLeftDZCenter, 15);
}

// ---- the 280- and 484-byte forms' motion mode
TEST_F(PadSetTest, LargerFormsKeepTheModeInTwoNibbles) {
    stProfile profile;
    profile.motion.enumSensorModeThis = 1;
    profile.motion.enumResponseMode = 2;
    profile.motion.vecTriggerKeys = {20};
    auto image = Written<gamepad_set_280_v36_t>(profile);
    EXPECT_EQ(image.sensorMode, 0x21);
    EXPECT_EQ(LoadU32(image.sensorSwitch), 0x800u);
    stProfile back;
    CProfileAdaptor::ExtractFromPadSet_280_v36(image, back);
    EXPECT_EQ(back.motion.nSensorMode, 33);
    EXPECT_EQ(back.motion.enumSensorModeThis, 1);
    EXPECT_EQ(back.motion.enumResponseMode, 2);
    EXPECT_EQ(back.motion.vecTriggerKeys, std::vector<int>{20});

    profile.motion.enumResponseMode = 0; // always on: no trigger keys
    auto always = Written<gamepad_set_484_v37_t>(profile);
    EXPECT_EQ(LoadU32(always.sensorSwitch), 0u);
    stProfile kept;
    kept.motion.vecTriggerKeys = {3};
    StoreU32(always.sensorSwitch, 0x41);
    CProfileAdaptor::ExtractFromPadSet_484_v37(always, kept);
    EXPECT_EQ(kept.motion.vecTriggerKeys, std::vector<int>{3});
}

TEST_F(PadSetTest, The280ByteFormCarriesNoSlotExtras) {
    gamepad_set_280_v36_t image = Random<gamepad_set_280_v36_t>(11);
    stProfile profile;
    profile.joystick[0].curve[1].nStabilization = -9;
    profile.joystick[1].curve[2].ptAux = {4, 5};
    profile.joystick[0].curve[0].ptCenterOffset = {-1, 2};
    profile.joystick[1].curve[0].directional[1].nPercent = 33;
    profile.joystick[0].nDeadzone = 99;
    const stProfile before = profile;
    CProfileAdaptor::ExtractFromPadSet_280_v36(image, profile);
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(profile.joystick[s].curve[c].nStabilization,
                      before.joystick[s].curve[c].nStabilization);
            EXPECT_EQ(profile.joystick[s].curve[c].ptAux, before.joystick[s].curve[c].ptAux);
            EXPECT_EQ(profile.joystick[s].curve[c].ptCenterOffset,
                      before.joystick[s].curve[c].ptCenterOffset);
            for (int d = 0; d < 4; ++d)
                EXPECT_TRUE(profile.joystick[s].curve[c].directional[d] ==
                            before.joystick[s].curve[c].directional[d]);
        }
    EXPECT_EQ(profile.joystick[0].nDeadzone, 99) << "the larger forms have no stick dead zone";
}

TEST_F(PadSetTest, SixteenBitSlotValuesAreSignedInHostOrder) {
    stProfile profile;
    profile.joystick[1].curve[2].ptCenterOffset = {-5, 40000};
    auto image = Written<gamepad_set_484_v37_t>(profile);
    const gamepad_curve_v37_t& block = image.curve[PadSetCurveIndex(1, 2)];
    EXPECT_EQ(block.ptCenterOffsetX[0], 0xFB);
    EXPECT_EQ(block.ptCenterOffsetX[1], 0xFF);
    stProfile back;
    CProfileAdaptor::ExtractFromPadSet_484_v37(image, back);
    EXPECT_EQ(back.joystick[1].curve[2].ptCenterOffset, (stPoint{-5, -25536}));
}

// ---- CRC-16/MODBUS
uint16_t BitwiseModbus(const std::vector<uint8_t>& bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

TEST(PadSetCrcTest, IsCrc16Modbus) {
    const std::string check = "123456789";
    EXPECT_EQ(CProfileAdaptor::crc16_1021(reinterpret_cast<const uint8_t*>(check.data()), check.size()),
              0x4B37);
    EXPECT_EQ(CProfileAdaptor::crc16_1021(reinterpret_cast<const uint8_t*>(check.data()), 0), 0xFFFF);
    EXPECT_EQ(CProfileAdaptor::crc16_1021(nullptr, 100), 0xFFFF);

    std::mt19937 generator(5);
    for (size_t size : {1u, 2u, 238u, 278u, 482u}) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes)
            b = uint8_t(generator());
        EXPECT_EQ(CProfileAdaptor::crc16_1021(bytes.data(), bytes.size()), BitwiseModbus(bytes)) << size;
    }
}

} // namespace
