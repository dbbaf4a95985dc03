// MD5 of memory and files against the test suite of RFC 1321.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "Md5.h"
#include <openssl/evp.h>
#include "TempDir.h"

namespace {

struct Vector {
    std::string message;
    std::string digest;
};

const std::vector<Vector>& Rfc1321Suite() {
    static const std::vector<Vector> suite = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    return suite;
}

std::string DigestInPieces(const std::string& message, size_t piece) {
    CMD5 md5;
    for (size_t at = 0; at < message.size(); at += piece)
        md5.Update(message.data() + at, static_cast<uint32_t>(std::min(piece, message.size() - at)));
    return md5.ToString();
}

TEST(Md5, TestSuiteOfTheRfcWholeAndFedInPieces) {
    for (const auto& v : Rfc1321Suite()) {
        for (size_t piece :
             {size_t(1000), size_t(1), size_t(3), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65)})
            EXPECT_EQ(DigestInPieces(v.message, piece), v.digest)
                << '"' << v.message << "\" in pieces of " << piece;
    }
}

TEST(Md5, DigestKeepsTheContextSoLaterDataExtendsTheMessage) {
    CMD5 md5;
    md5.Update("abc", 3);
    EXPECT_EQ(md5.ToString(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5.ToString(), "900150983cd24fb0d6963f7d28e17f72") << "asked twice without new data";
    md5.Update("def", 3);
    CMD5 whole;
    whole.Update("abcdef", 6);
    EXPECT_EQ(md5.ToString(), whole.ToString());
    md5.Reset();
    EXPECT_EQ(md5.ToString(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, UpperAndLowerFormsDifferOnlyInCase) {
    CMD5 md5;
    md5.Update("message digest", 14);
    EXPECT_EQ(md5.ToUpperString(), "F96B697D7CB7938D525A2F31AAF161D0");
    EXPECT_EQ(md5.ToString(), "f96b697d7cb7938d525a2f31aaf161d0");
    const BYTE bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_EQ(CMD5::BytesToHexString(bytes, 4), "000FA5FF");
    EXPECT_EQ(CMD5::BytesToHexString(bytes, 0), "");
}

TEST(Md5, FileDigestCoversEveryBlockOfTheFile) {
    testing_support::TempDir folder;
    folder.Write("million.bin", std::string(1000000, 'a')); // not a multiple of the 1024-byte blocks
    folder.Write("empty.bin", "");
    EXPECT_EQ(GetFileMD5((folder / "million.bin").wstring()), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(GetFileMD5((folder / "empty.bin").wstring()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GetFileMD5((folder / "missing.bin").wstring()), "");
}

// An independent implementation as the reference for messages the RFC's suite does not cover.
std::string ReferenceMd5(const BYTE* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += "0123456789abcdef"[digest[i] >> 4];
        hex += "0123456789abcdef"[digest[i] & 15];
    }
    return hex;
}

TEST(Md5, EveryStepOfTheTransformMatchesAnIndependentDigest) {
    // Random bytes set every bit of every message word, so a wrong word, shift, constant or round
    // function in any of the 64 steps changes the digest; the lengths cross one, two and many blocks.
    std::mt19937 random(1321);
    std::vector<BYTE> data(4096 + 8);
    for (auto& b : data) b = BYTE(random());
    for (size_t size : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(64), size_t(119), size_t(120),
                        size_t(128), size_t(1000), size_t(4096)}) {
        for (size_t offset : {size_t(0), size_t(1), size_t(3)}) { // the input need not be word-aligned
            CMD5 md5;
            md5.Update(data.data() + offset, static_cast<uint32_t>(size));
            EXPECT_EQ(md5.ToString(), ReferenceMd5(data.data() + offset, size))
                << size << " bytes at offset " << offset;
        }
    }
}

TEST(Md5, FileDigestOfAFileLargerThanOneReadMatchesAnIndependentDigest) {
    std::mt19937 random(7);
    std::string content(3 * 65536 + 4321, '\0');
    for (auto& c : content) c = char(random());
    testing_support::TempDir folder;
    folder.Write("random.bin", content);
    EXPECT_EQ(GetFileMD5((folder / "random.bin").wstring()),
              ReferenceMd5(reinterpret_cast<const BYTE*>(content.data()), content.size()));
}

} // namespace
