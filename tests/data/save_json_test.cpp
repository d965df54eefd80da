/*
 * Checks the conversion between a Save record in memory and its JSON text, in both directions.
 * FirstStart and WellPlayed build sample records; the tests write them with SaveToJson, read text
 * back with SaveFromJson and compare whole records or exact fragments. Reading gives an empty
 * result for text it refuses, and the optional error string then names the place. The tests share
 * no changing state, so their order does not matter.
 */
#include "data/save_json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Compared as one string, so key order, the lack of blanks and the short form 0.7 are all part of
// the expected format.
constexpr const char* kFirstStart =
    R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
    R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
    R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})";

// Sets just the fields that differ from Save{}; the zeros, the empty lastRewAds and the empty
// chapters in kFirstStart come from the defaults of a new record.
Save FirstStart() {
    Save s;
    s.difficulty = 5;
    s.name = "Player";
    s.musicOn = true;
    s.musicVolume = 0.7f;
    s.soundsOn = true;
    s.soundsVolume = 0.7f;
    s.vibraOn = true;
    s.bikeSel = 3;
    s.gotBikes = {3};
    s.gotSuits = {0};
    return s;
}

// Holds values that are hard to write: quotes, a backslash and Cyrillic in the name, a negative
// number, the largest int32_t and a fraction that is inexact in binary. soundsOn stays true from
// FirstStart.
Save WellPlayed() {
    Save s = FirstStart();
    s.chapterSel = 1;
    s.levelSel = 2;
    s.difficulty = 2;
    s.adsCount = 3;
    s.lastRewAds = "24.05.2024 0:00:00";
    s.name = "Гонщик \"Ace\"\\";
    s.suitSel = 4;
    s.bikeSel = 5;
    s.score = 123456;
    s.coins = -7;
    s.bestScore = 2147483647;
    s.musicOn = false;
    s.musicVolume = 0.3f;
    s.soundsVolume = 1.0f;
    s.vibraOn = false;
    s.gotBikes = {0, 3, 5};
    s.gotSuits = {0, 4};
    ProrgessChapter c0;
    c0.id = 0;
    for (int i = 0; i < 10; ++i) c0.levels.push_back({i, true, true, 1000 + i});
    ProrgessChapter c1;
    c1.id = 1;
    c1.avaliable = true;
    c1.levels = {{0, true, true, 1600}, {1, true, false, 0}};
    s.chapters = {c0, c1};
    return s;
}

TEST(SaveJson, FirstStartRecordTextIsExact) { EXPECT_EQ(SaveToJson(FirstStart()), kFirstStart); }

TEST(SaveJson, ProgressEntriesKeepTheirKeyOrder) {
    Save s;
    ProrgessChapter c;
    c.levels = {{0, true, true, 777}, {1, true, false, 0}};
    s.chapters = {c};
    const std::string text = SaveToJson(s);
    // The closing ]}]} ends the levels, the chapter, the chapters and the record, so chapters must
    // also be the last key.
    EXPECT_NE(text.find(R"("chapters":[{"id":0,"name":"","avaliable":false,"pass":false,"levels":)"
                        R"([{"id":0,"avaliable":true,"pass":true,"maxScore":777},)"
                        R"({"id":1,"avaliable":true,"pass":false,"maxScore":0}]}]})"),
              std::string::npos)
        << text;
}

TEST(SaveJson, WriteThenReadGivesAnEqualRecord) {
    for (const Save& s : {Save{}, FirstStart(), WellPlayed()}) {
        std::string error;
        const auto back = SaveFromJson(SaveToJson(s), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(*back == s) << SaveToJson(*back);
    }
}

TEST(SaveJson, FloatsAreShortAndReadBackToTheSameFloat) {
    // Equality is exact here, so the text must carry enough digits to pick out one float;
    // 0.123456789f needs more of them than 0.7f.
    for (float f : {0.0f, 0.1f, 0.7f, 1.0f, 0.30000001f, 1e-7f, 0.123456789f}) {
        Save s;
        s.musicVolume = f;
        const auto back = SaveFromJson(SaveToJson(s));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->musicVolume, f);
    }
    Save s;
    s.soundsVolume = 0.1f;
    EXPECT_NE(SaveToJson(s).find(R"("soundsVolume":0.1,)"), std::string::npos);
    EXPECT_EQ(FloatText(0.7f), "0.7");
    EXPECT_EQ(FloatText(1.0f), "1");
}

TEST(SaveJson, UnknownKeysAreIgnoredAndMissingKeysKeepTheNewRecordValues) {
    std::string error;
    const auto s = SaveFromJson(
        R"( { "coins": 50, "extra": {"deep": [1, 2]}, "gotBikes": [2],
              "chapters": [ {"levels": [ {"pass": true, "future": null} ]} ] } )",
        &error);
    ASSERT_TRUE(s) << error;
    Save expected;
    expected.coins = 50;
    expected.gotBikes = {2};
    expected.chapters.emplace_back();
    expected.chapters[0].levels.push_back({0, false, true, 0});
    EXPECT_TRUE(*s == expected) << SaveToJson(*s);

    const auto empty = SaveFromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(*empty == Save{});
}

TEST(SaveJson, RejectsTextThatIsNotARecord) {
    struct Case {
        const char* text;
        const char* mentions;  // in the error
    };
    // The first two texts fail to parse, the next three parse to something other than an object,
    // and the rest hold a value of the wrong type or range. 3000000000 exceeds the int32_t limit
    // of 2147483647, also as 3e9, and 1e300 exceeds a float. Nested errors carry the full path
    // with indexes.
    const Case cases[] = {
        {"", "not JSON"},
        {"{", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"null", "not a JSON object"},
        {R"({"coins":"100"})", "coins"},
        {R"({"coins":1.5})", "coins"},
        {R"({"coins":3000000000})", "coins"},
        {R"({"coins":3e9})", "coins"},
        {R"({"coins":-3000000000})", "coins"},
        {R"({"coins":null})", "coins"},
        {R"({"name":7})", "name"},
        {R"({"musicOn":1})", "musicOn"},
        {R"({"musicVolume":"0.7"})", "musicVolume"},
        {R"({"musicVolume":1e300})", "musicVolume"},
        {R"({"gotBikes":3})", "gotBikes"},
        {R"({"gotBikes":[3,"4"]})", "gotBikes[1]"},
        {R"({"chapters":{}})", "chapters"},
        {R"({"chapters":[7]})", "chapters[0]"},
        {R"({"chapters":[{"levels":[{"maxScore":true}]}]})", "chapters[0].levels[0].maxScore"},
        {R"({"chapters":[{"name":false}]})", "chapters[0].name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveFromJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(SaveJson, WholeNumbersAreAcceptedWrittenEitherWay) {
    // 500.0 and -2e3 have whole values and so fit an integer field, unlike the 1.5 refused above.
    const auto s = SaveFromJson(R"({"musicVolume":1,"soundsVolume":0,"coins":500.0,"score":-2e3})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->musicVolume, 1.0f);
    EXPECT_EQ(s->soundsVolume, 0.0f);
    EXPECT_EQ(s->coins, 500);
    EXPECT_EQ(s->score, -2000);
}

TEST(SaveJson, ABrokenNameOrAnInfiniteVolumeStillWritesAReadableRecord) {
    Save s = FirstStart();
    s.name = "Ив\xd0";  // the last character cut in half
    s.musicVolume = std::numeric_limits<float>::infinity();
    std::string error;
    const auto back = SaveFromJson(SaveToJson(s), &error);
    ASSERT_TRUE(back) << error;
    // Just the intact prefix is fixed; what stands for the cut character is left open.
    EXPECT_EQ(back->name.rfind("Ив", 0), 0u);
    // JSON has no infinity, and the value comes back as 0.
    EXPECT_EQ(back->musicVolume, 0.0f);
}

}  // namespace
