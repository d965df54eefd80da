#include "platform/cipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned on purpose: with a signed char, bytes from 0x80 up would shift to a negative index.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Reads two digits per byte and ignores an odd last digit. A pair that does not start with a hex
// digit makes std::stoi throw.
std::string Unhex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string DigestHex(std::string_view text) {
    const auto d = bp::Md5(text);
    return Hex(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

TEST(CipherMd5, KnownAnswers) {
    EXPECT_EQ(DigestHex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DigestHex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(DigestHex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

// Answers from `openssl enc -des-ede-ecb` (and the same from -des-ede3-ecb with K1|K2|K1, so
// the third DES key is the first).
TEST(CipherTripleDes, KnownAnswersTwoKeyEcbPkcs7) {
    // The MD5 digest of "abc" from the test above, 16 bytes long.
    const std::string key = Unhex("900150983cd24fb0d6963f7d28e17f72");
    auto c = bp::TripleDesEncrypt(key, "Balance Point");
    ASSERT_TRUE(c);
    // The 13 bytes of text get three padding bytes of value 3, which makes two blocks or 32
    // digits.
    EXPECT_EQ(Hex(*c), "3f0fc737171091ca667393f51819eb0c");

    const std::string key2 = Unhex("65e156e673a5aa103f0bf18762c443ce");
    c = bp::TripleDesEncrypt(key2, "Balance Point");
    ASSERT_TRUE(c);
    EXPECT_EQ(Hex(*c), "6c51701508f2d8c78a07b5ad1ecccb97");
    // The empty text is one whole block of padding.
    c = bp::TripleDesEncrypt(key2, "");
    ASSERT_TRUE(c);
    EXPECT_EQ(Hex(*c), "7111120a125e6cbf");
}

// The text has n bytes on pass n and starts with a zero byte, so code that stopped at a terminator
// would be caught.
TEST(CipherTripleDes, RoundTripsEveryLengthAroundTheBlockSize) {
    const std::string key = Unhex("00112233445566778899aabbccddeeff");
    std::string text;
    for (int n = 0; n <= 33; ++n) {
        auto c = bp::TripleDesEncrypt(key, text);
        ASSERT_TRUE(c);
        // Padding is always added: 7 bytes become 8, but 8 become 16.
        EXPECT_EQ(c->size(), (text.size() / 8 + 1) * 8) << n;
        auto p = bp::TripleDesDecrypt(key, *c);
        ASSERT_TRUE(p) << n;
        EXPECT_EQ(*p, text);
        text.push_back(static_cast<char>(n * 37));
    }
}

TEST(CipherTripleDes, DecryptFailures) {
    const std::string key = Unhex("00112233445566778899aabbccddeeff");
    const auto good = bp::TripleDesEncrypt(key, "seven bytes and more");
    ASSERT_TRUE(good);
    std::string error;

    EXPECT_FALSE(bp::TripleDesDecrypt(key, "", &error)) << "no block at all";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(bp::TripleDesDecrypt(key, good->substr(0, good->size() - 1)))
        << "not whole blocks";
    std::string broken = *good;
    // A change to one ciphertext byte scrambles its whole 8-byte block when decrypted, which
    // spoils the padding there. Key and text are fixed, so the outcome is the same on each run.
    broken.back() ^= 0x5A;  // the padding block is garbled
    EXPECT_FALSE(bp::TripleDesDecrypt(key, broken));
    // Cleared so the text left by the earlier failure cannot pass for this one.
    error.clear();
    EXPECT_FALSE(bp::TripleDesDecrypt("short key", *good, &error));
    EXPECT_NE(error.find("16 bytes"), std::string::npos) << error;
}

// RFC 4648 test vectors.
TEST(CipherBase64, EncodeAndDecodeKnownVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(bp::Base64Encode(plain), coded);
        const auto back = bp::Base64Decode(coded);
        ASSERT_TRUE(back) << coded;
        EXPECT_EQ(*back, plain);
    }
    // All 256 byte values, zero included. They encode to 344 characters, long enough to reveal an
    // encoder that wraps its lines.
    const std::string all_bytes = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
        return s;
    }();
    const std::string coded = bp::Base64Encode(all_bytes);
    EXPECT_EQ(coded.find_first_of("\r\n"), std::string::npos) << "no line breaks";
    EXPECT_EQ(bp::Base64Decode(coded).value_or(""), all_bytes);
}

// Line breaks (text wrapped at 76 columns, as many tools write it) are skipped wherever they
// stand; nothing else is.
TEST(CipherBase64, DecodeSkipsLineBreaks) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\n", "foo"},         {"Zm9v\r\n", "foo"},     {"\nZm9v", "foo"},
        {"Zm\n9v", "foo"},         {"Zm9v\nYmFy\n", "foobar"}, {"Zm9v\r\nYmE=\r\n", "fooba"},
        {"Zg=\n=", "f"},           {"\r\n\n", ""},
    };
    for (const auto& [coded, plain] : cases) {
        std::string error;
        const auto back = bp::Base64Decode(coded, &error);
        ASSERT_TRUE(back) << "'" << coded << "': " << error;
        EXPECT_EQ(*back, plain);
    }
}

TEST(CipherBase64, StrictDecodeRejects) {
    const char* bad[] = {
        "Zg",          // length not a multiple of 4
        "Zg=",         // same
        "Zg=\n",       // same, a line break not counting
        "Zm9v ",       // a blank
        "Zm9v\t",      // a tab
        " Zm9",        // a blank in front
        "Zm9*",        // a character outside the alphabet
        "Zm-_",        // the URL-safe alphabet
        "Z===",        // too much padding
        "Zg==Zm9v",    // padding in the middle
        "Z=g=",        // padding then data
        "\xc3\xa9m9",  // not ASCII
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(bp::Base64Decode(text, &error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
