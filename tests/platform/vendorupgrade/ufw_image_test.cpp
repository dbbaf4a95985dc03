// The UFW image format: what the parser accepts and refuses, and the check images the build makes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "vendorupgrade/CheckImages.h"
#include "vendorupgrade/UfwImage.h"

namespace {

using namespace vendorupgrade;

UfwImage SampleImage() {
    UfwImage image;
    image.family = kFamilySecond;
    image.productCode = "KQ7R";
    image.pid = "4C4A3442";
    image.accepted = {"KQ7R", "JL5-"};
    for (int i = 0; i < 5000; ++i) image.payload.push_back(uint8_t(i * 7));
    return image;
}

std::vector<uint8_t> SampleBytes() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(BuildUfwImage(SampleImage(), bytes));
    return bytes;
}

// Rewrites the header CRC after a header change, so that the change itself is what the parser sees.
void ResealHeader(std::vector<uint8_t>& bytes) {
    const uint32_t crc = Crc32(std::span<const uint8_t>(bytes).first(ufw_offset::kHeaderCrc));
    for (int i = 0; i < 4; ++i) bytes[ufw_offset::kHeaderCrc + i] = uint8_t(crc >> (8 * i));
}

TEST(UfwImage, BuiltImageParsesBackWithItsCrcs) {
    const std::vector<uint8_t> bytes = SampleBytes();
    ASSERT_EQ(bytes.size(), kUfwHeaderSize + 5000);
    UfwImage parsed;
    uint32_t headerCrc = 0, payloadCrc = 0;
    ASSERT_EQ(ParseUfwImage(bytes, parsed, &headerCrc, &payloadCrc), UfwError::None);
    const UfwImage sample = SampleImage();
    EXPECT_EQ(parsed.family, sample.family);
    EXPECT_EQ(parsed.productCode, sample.productCode);
    EXPECT_EQ(parsed.pid, sample.pid);
    EXPECT_EQ(parsed.accepted, sample.accepted);
    EXPECT_EQ(parsed.payload, sample.payload);
    EXPECT_EQ(payloadCrc, Crc32(sample.payload));
    EXPECT_EQ(headerCrc, Crc32(std::span<const uint8_t>(bytes).first(ufw_offset::kHeaderCrc)));
}

TEST(UfwImage, Crc32IsTheStandardReflectedCrc) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

struct ParseCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    UfwError expected;
};

TEST(UfwImage, ParserRefusesEachDamage) {
    const std::vector<ParseCase> cases = {
        {"empty", [](auto& b) { b.clear(); }, UfwError::TooShort},
        {"header cut short", [](auto& b) { b.resize(kUfwHeaderSize - 1); }, UfwError::TooShort},
        {"payload cut short", [](auto& b) { b.pop_back(); }, UfwError::TooShort},
        {"byte after the payload", [](auto& b) { b.push_back(0); }, UfwError::TrailingBytes},
        {"magic", [](auto& b) { b[0] = 'X'; ResealHeader(b); }, UfwError::BadMagic},
        {"header byte changed", [](auto& b) { b[ufw_offset::kPid] ^= 1; }, UfwError::BadHeaderCrc},
        {"version 2", [](auto& b) { b[ufw_offset::kVersion] = 2; ResealHeader(b); }, UfwError::BadVersion},
        {"family 0", [](auto& b) { b[ufw_offset::kFamily] = 0; ResealHeader(b); }, UfwError::BadFamily},
        {"family 3", [](auto& b) { b[ufw_offset::kFamily] = 3; ResealHeader(b); }, UfwError::BadFamily},
        {"17 accepted codes", [](auto& b) { b[ufw_offset::kAcceptedCount] = 17; ResealHeader(b); }, UfwError::BadCount},
        {"a code past the count",
         [](auto& b) { b[ufw_offset::kAcceptedCount] = 1; ResealHeader(b); }, UfwError::BadCount},
        {"an empty counted code",
         [](auto& b) { b[ufw_offset::kAcceptedCount] = 3; ResealHeader(b); }, UfwError::BadText},
        {"product code without terminator",
         [](auto& b) {
             for (size_t i = 0; i < kUfwTextSize; ++i) b[ufw_offset::kProductCode + i] = 'A';
             ResealHeader(b);
         },
         UfwError::BadText},
        {"control character in the PID",
         [](auto& b) { b[ufw_offset::kPid] = '\n'; ResealHeader(b); }, UfwError::BadText},
        {"payload byte changed", [](auto& b) { b[kUfwHeaderSize + 10] ^= 0x80; }, UfwError::BadPayloadCrc},
    };
    for (const ParseCase& c : cases) {
        std::vector<uint8_t> bytes = SampleBytes();
        c.change(bytes);
        UfwImage parsed;
        parsed.productCode = "untouched";
        EXPECT_EQ(ParseUfwImage(bytes, parsed), c.expected) << c.name;
        EXPECT_EQ(parsed.productCode, "untouched") << c.name;
    }
}

TEST(UfwImage, BuilderRefusesWhatTheFormatCannotHold) {
    const std::vector<std::pair<const char*, std::function<void(UfwImage&)>>> cases = {
        {"family 0", [](UfwImage& i) { i.family = 0; }},
        {"product code of 28 characters", [](UfwImage& i) { i.productCode.assign(28, 'A'); }},
        {"PID with a control character", [](UfwImage& i) { i.pid = "4C4A\t"; }},
        {"code of 8 characters", [](UfwImage& i) { i.accepted.push_back("ABCDEFGH"); }},
        {"empty code", [](UfwImage& i) { i.accepted.push_back(""); }},
        {"17 codes", [](UfwImage& i) { i.accepted.assign(17, "KQ7R"); }},
    };
    for (const auto& [name, change] : cases) {
        UfwImage image = SampleImage();
        change(image);
        std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_FALSE(BuildUfwImage(image, bytes)) << name;
        EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << name;
    }
}

// The generated check images parse, each of its family and with its accepted codes.
TEST(CheckImages, EveryGeneratedImageIsValidWithItsFamilyAndCodes) {
    ASSERT_EQ(CheckImageSpecs().size(), 5u);
    for (const CheckImageSpec& spec : CheckImageSpecs()) {
        const std::string path = std::string(CHECK_IMAGE_DIR) + "/check_" + std::to_string(spec.resourceId) + ".ufw";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        UfwImage image;
        ASSERT_EQ(ParseUfwImage(bytes, image), UfwError::None) << path;
        EXPECT_EQ(image.family, spec.family) << path;
        EXPECT_EQ(image.accepted, spec.accepted) << path;
        EXPECT_FALSE(image.payload.empty()) << path;
    }
}

// Every product code the identification knows is accepted by an image of the family that tells it:
// the "KQ7R" disks of both families, every other code by exactly one image.
TEST(CheckImages, EachProductCodeIsFoundByTheExpectedFamily) {
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> codes = {
        {"TOLK", {1}}, {"KW35", {1}}, {"JPL5", {1}}, {"JL5-", {2}}, {"YH38", {1}}, {"JP5-", {2}}, {"0.01", {1}},
        {"JPD-", {2}}, {"KQ7R", {1, 2}}, {"KQ7H", {1}}, {"NV4R", {1}}, {"NV4D", {1}}, {"FENK", {1}},
        {"T217", {1}}, {"OWMK", {1}}, {"EMQ6", {1}}, {"W58", {1}}, {"KQ7I", {1}}, {"KQ7L", {1}},
        {"WQZ8", {1}}, {"HJ94", {1}},
    };
    for (const auto& [code, families] : codes) {
        std::vector<uint8_t> found;
        for (const CheckImageSpec& spec : CheckImageSpecs())
            for (const std::string& accepted : spec.accepted)
                if (accepted == code) found.push_back(spec.family);
        EXPECT_EQ(found, families) << code;
    }
}

} // namespace
