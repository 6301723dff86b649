/*
 * Runs buffers through the resource decoder singleton and judges it by the pointer it returns and
 * the length it writes. The same pointer back means the data was not treated as encoded, a
 * different non-null pointer is a new buffer that the caller frees with delete[], and null with
 * length 0 means decoding failed. Much of the input comes from the test encoder; one test uses
 * fixed cipher bytes instead, so that encoder and decoder cannot share a mistake unnoticed. Key,
 * sign and enabled flag stay in the singleton between calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ResourcesDecode.h"
#include "support/ResourceEncoder.h"

using engine::ResourcesDecode;
using testsupport::encodeResource;

namespace {

class ResourcesDecodeTest : public ::testing::Test {
protected:
    // Drops the key, sign and enabled flag a test has set, so the next getInstance starts from the
    // build defaults again.
    void TearDown() override { ResourcesDecode::destroyInstance(); }

    static std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
};

TEST_F(ResourcesDecodeTest, NewInstanceUsesTheBuildKeyAndSign) {
    EXPECT_STREQ(ResourcesDecode::defaultKey(), ZUVO_RES_KEY);
    EXPECT_STREQ(ResourcesDecode::defaultSign(), "pelu");
    // 16 bytes is the full size of an XXTEA key, so the build key fills it; shorter keys are
    // zero-padded, as ShortKeyIsPaddedWithZeros checks.
    EXPECT_EQ(std::strlen(ResourcesDecode::defaultKey()), 16u);
    // Enabled from the start: an encoded buffer decodes without any configuration.
    auto enc = encodeResource("<root/>");
    int outLength = -1;
    unsigned char* plain = ResourcesDecode::getInstance()->decodeData(enc.data(), static_cast<int>(enc.size()), &outLength);
    ASSERT_NE(plain, nullptr);
    // If the input pointer came back, the delete[] below would free memory owned by the vector, so
    // the test has to stop here.
    ASSERT_NE(plain, enc.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), outLength), "<root/>");
    delete[] plain;
}

// Buffers that must come back as the very same pointer with their own length.
TEST_F(ResourcesDecodeTest, UnencodedDataPassesUnchanged) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"no sign", bytesOf("<root><row a=\"1\"/></root>"), true},
        {"sign only", bytesOf("pelu"), true},
        {"shorter than the sign", bytesOf("pel"), true},
        {"sign differs in the last byte", bytesOf("pelx0123456789ab"), true},
        {"encoded but disabled", encodeResource("hello"), false},
    };
    auto* decoder = ResourcesDecode::getInstance();
    // The list is const, so the loop copies the case to get a writable buffer; the pointer
    // comparison is made against that copy.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        decoder->setDecodeConfig(ResourcesDecode::defaultKey(), ResourcesDecode::defaultSign(), c.enabled);
        int outLength = -1;
        const int length = static_cast<int>(c.data.size());
        unsigned char* result = decoder->decodeData(c.data.data(), length, &outLength);
        EXPECT_EQ(result, c.data.data());
        EXPECT_EQ(outLength, length);
    }
}

// The text length is stored in a word of its own, so padding does not count: "abcde" takes two
// data words but must come back as 5 bytes. The count of 10 for the binary text takes in the
// literal's closing zero, 9 characters plus 1; a decoder that dropped trailing zeros would report
// 9.
TEST_F(ResourcesDecodeTest, EncodedDataDecodesToZeroTerminatedPlainBytes) {
    // Lengths around word boundaries, an empty text and bytes with zeros inside.
    const std::vector<std::string> plains = {
        "", "a", "ab", "abc", "abcd", "abcde", "<root><row id=\"7\" name=\"x\"/></root>",
        std::string("bin\0ary\xff\x01", 10), std::string(1000, 'z'),
    };
    auto* decoder = ResourcesDecode::getInstance();
    for (const auto& plain : plains) {
        SCOPED_TRACE("length " + std::to_string(plain.size()));
        auto enc = encodeResource(plain);
        int outLength = -1;
        unsigned char* result = decoder->decodeData(enc.data(), static_cast<int>(enc.size()), &outLength);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result, enc.data());
        ASSERT_EQ(outLength, static_cast<int>(plain.size()));
        EXPECT_EQ(std::memcmp(result, plain.data(), plain.size()), 0);
        // The buffer holds one zero byte past the reported length, so a text can be used as a C
        // string; outLength does not count that byte.
        EXPECT_EQ(result[outLength], 0);
        delete[] result;
    }
}

TEST_F(ResourcesDecodeTest, KnownAnswerOfThePublishedAlgorithm) {
    // A widely published XXTEA example, not made by our encoder: the UTF-8 text below under
    // the key "1234567890" (zero-padded to 16 bytes), its length stored in a last word,
    // encrypts to these 36 bytes (base64 "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6").
    static const unsigned char cipher[] = {
        0x42, 0x77, 0x01, 0xd4, 0x2d, 0x2b, 0x1d, 0x0a, 0x19, 0xd5, 0xe4, 0x62, 0x3c, 0xce, 0x1d, 0xb1, 0x9b, 0x51,
        0x8b, 0xda, 0x4d, 0xae, 0x9e, 0xec, 0xaa, 0xf5, 0xfb, 0xe9, 0xc1, 0x57, 0xbe, 0xba, 0xc8, 0x1d, 0x72, 0xfa,
    };
    // Worked size: 13 ASCII bytes and 6 characters of 3 bytes make 31, padded to 32 or 8 words;
    // the length word makes it 9 words, the 36 bytes above.
    static const char plain[] = "Hello World! \xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\xad\xe5\x9b\xbd\xef\xbc\x81";
    static const char key[] = "1234567890";
    static const char sign[] = "pelu";
    std::vector<unsigned char> data(sign, sign + 4);
    data.insert(data.end(), cipher, cipher + sizeof cipher);
    ResourcesDecode::getInstance()->setDecodeConfig(key, sign, true);
    int outLength = 0;
    unsigned char* result = ResourcesDecode::getInstance()->decodeData(data.data(), static_cast<int>(data.size()), &outLength);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(result), outLength), std::string(plain));
    delete[] result;
}

TEST_F(ResourcesDecodeTest, ShortKeyIsPaddedWithZeros) {
    static const char key[] = "short";
    static const char sign[] = "SIGN";
    // The decoder gets 5 characters and must fill the other 11 with zeros itself. The encoder's
    // key needs its explicit count of 16, since a std::string made from the bare literal would end
    // at the first zero.
    ResourcesDecode::getInstance()->setDecodeConfig(key, sign, true);
    // The encoder pads the same key explicitly to 16 bytes.
    auto enc = encodeResource("padded key", std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16), sign);
    int outLength = 0;
    unsigned char* result = ResourcesDecode::getInstance()->decodeData(enc.data(), static_cast<int>(enc.size()), &outLength);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(result), outLength), "padded key");
    delete[] result;
}

TEST_F(ResourcesDecodeTest, WrongKeyOrDamagedDataGivesNullAndZeroLength) {
    const std::string plain = "<root><row id=\"1\"/><row id=\"2\"/></root>";
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"wrong key", encodeResource(plain, "abcdefghijklmnop")});
    auto flipped = encodeResource(plain);
    // Changes one bit in the last 4-byte word; the size stays right, so the damage has to be
    // noticed from the decrypted content.
    flipped[flipped.size() - 2] ^= 0x40;
    cases.push_back({"flipped byte in the length word", flipped});
    auto truncated = encodeResource(plain);
    truncated.resize(truncated.size() - 4);
    cases.push_back({"last word cut off", truncated});
    auto extended = encodeResource(plain);
    extended.insert(extended.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    cases.push_back({"extra words appended", extended});

    auto* decoder = ResourcesDecode::getInstance();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int outLength = -1;
        EXPECT_EQ(decoder->decodeData(c.data.data(), static_cast<int>(c.data.size()), &outLength), nullptr);
        EXPECT_EQ(outLength, 0);
    }
}

// Goes through the three outcomes, decoded, failed and passed through, without a place to store
// the length.
TEST_F(ResourcesDecodeTest, OutLengthMayBeNull) {
    auto* decoder = ResourcesDecode::getInstance();
    auto enc = encodeResource("text");
    unsigned char* result = decoder->decodeData(enc.data(), static_cast<int>(enc.size()), nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(result), "text");
    delete[] result;

    auto bad = encodeResource("text", "abcdefghijklmnop");
    EXPECT_EQ(decoder->decodeData(bad.data(), static_cast<int>(bad.size()), nullptr), nullptr);

    auto plain = bytesOf("plain");
    EXPECT_EQ(decoder->decodeData(plain.data(), static_cast<int>(plain.size()), nullptr), plain.data());
}

TEST_F(ResourcesDecodeTest, MissingSignOrKeyIsNotDereferenced) {
    auto* decoder = ResourcesDecode::getInstance();
    // Begins with the default sign, so getting the same pointer back shows that a null sign turns
    // recognition off and is not replaced by the default.
    auto data = bytesOf("pelu0123456789abcdef");
    int outLength = -1;
    decoder->setDecodeConfig(ResourcesDecode::defaultKey(), nullptr, true);
    EXPECT_EQ(decoder->decodeData(data.data(), static_cast<int>(data.size()), &outLength), data.data());
    EXPECT_EQ(outLength, static_cast<int>(data.size()));

    // No key decodes under the all-zero key.
    decoder->setDecodeConfig(nullptr, "pelu", true);
    auto enc = encodeResource("zero key", "");
    unsigned char* result = decoder->decodeData(enc.data(), static_cast<int>(enc.size()), &outLength);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(result), "zero key");
    delete[] result;
}

} // namespace
