// What the API reads from requests: names, score bodies, bearer tokens, Base64, and tokens.
#include "server/api_input.h"

#include <gtest/gtest.h>

#include "server/tokens.h"

namespace server {
namespace {

TEST(ApiInput, NamesAreThreeToTwentyFourPrintableCharacters) {
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"Ann", true},
        {"Mad Max 2", true},
        {std::string(24, 'x'), true},
        {"Ёжик", true},                                       // two bytes a character
        {"\xE6\x97\xA5\xE6\x9C\xAC", false},                  // two characters of three bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},       // three of them
        {"\xF0\x9F\x8F\x8D\xEF\xB8\x8F!", true},              // a motorbike emoji, its variation selector, "!"
        {std::string(24, 'x') + "y", false},
        {"Al", false},
        {"", false},
        {"Ann\n", false},                                      // a line break is a control character
        {"Tab\tbed", false},
        {"Del\x7F", false},
        {"C1\xC2\x85next", false},                             // U+0085, a C1 control
        {"Evil\xE2\x80\xAEnaM", false},                        // U+202E right-to-left override
        {"Iso\xE2\x81\xA6late", false},                        // U+2066 left-to-right isolate
        {"Bad\xC3(", false},                                   // a lead byte without its continuation
        {"Over\xC0\xAFlong", false},                           // an overlong "/"
        {"Sur\xED\xA0\x80rogate", false},                      // U+D800
        {"Big\xF4\x90\x80\x80", false},                        // above U+10FFFF
        {std::string("Nul\0Byte", 8), false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(ValidName(c.name, &why), c.ok) << c.name;
        EXPECT_EQ(why.empty(), c.ok) << c.name;
    }
}

TEST(ApiInput, ScoreBodies) {
    std::string why;
    auto r = ReadScoreBody(R"({"score": 1103, "track": "QlBHVA=="})", &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->score, 1103);
    EXPECT_EQ(r->track, "BPGT");
    r = ReadScoreBody(R"({"score": -5, "track": null, "other": true})", &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->score, -5);  // the rules refuse it, not the reader
    EXPECT_FALSE(r->track);
    r = ReadScoreBody(R"({"score": 18446744073709551615})", &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->score, INT64_MAX);
    for (const char* body : {"", "{}", "[1]", R"({"score": 1.5})", R"({"score": "1"})", R"({"score": 1, "track": 7})",
                             R"({"score": 1, "track": "QlBH VA=="})", "{\"score\": 1"})
        EXPECT_FALSE(ReadScoreBody(body, &why)) << body;
}

TEST(ApiInput, Base64IsStrict) {
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                    std::string("\0\xFF\x10 binary", 10)}) {
        const std::string text = EncodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(DecodeBase64(text), bytes) << text;
    }
    for (const char* text : {"QlBHVA=", "QlBHVA===", "Ql=HVA==", "QlBH\nVA==", "QlBH-A==", "====", "QlBHVA==QlBH"})
        EXPECT_FALSE(DecodeBase64(text)) << text;
}

TEST(ApiInput, BearerTokensAndCounts) {
    const std::string token = NewToken();
    EXPECT_EQ(ReadBearer("Bearer " + token), token);
    EXPECT_EQ(ReadBearer("bearer " + token), token);  // the scheme's name is case-insensitive
    for (const std::string& header : {std::string(), std::string("Bearer"), "Bearer " + token.substr(1),
                                      "Bearer " + token + "a", "Basic " + token, "Bearer  " + token,
                                      "Bearer " + std::string(63, 'a') + "G"})
        EXPECT_FALSE(ReadBearer(header)) << header;

    EXPECT_EQ(ReadCount("", 1, 100, 10), 10);
    EXPECT_EQ(ReadCount("100", 1, 100, 10), 100);
    for (const char* text : {"0", "101", "-1", "+5", "5x", " 5", "99999999999"})
        EXPECT_FALSE(ReadCount(text, 1, 100, 10)) << text;
}

TEST(Tokens, RandomAndKeptOnlyAsTheirHash) {
    const std::string a = NewToken(), b = NewToken();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string ha = HashToken(a);
    EXPECT_EQ(ha.size(), 32u);
    EXPECT_TRUE(SameHash(ha, HashToken(a)));
    EXPECT_FALSE(SameHash(ha, HashToken(b)));
    EXPECT_FALSE(SameHash(ha, ha.substr(1)));
    // SHA-256 of "abc", so the stored hash is the standard one.
    EXPECT_EQ(EncodeBase64(HashToken("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

}  // namespace
}  // namespace server
