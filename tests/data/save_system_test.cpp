/*
 * Drives the save component through scene loads, frames, pauses and quits, and checks the record
 * in memory, the two labels, the log and the files on disk. A load builds the scene, the first
 * frame starts the component, and that start reads and repairs the file; svSave, a pause or a quit
 * writes it. Tests put a file in place before StartScene and look at the outcome after it. A file
 * that cannot be used is kept under a numbered ".damaged-" name, and one that cannot be read or
 * moved blocks writing for the rest of the session.
 */
#include "data/save_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "data/save_json.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/device.h"
#include "save_test_util.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;
using save_test::kFirstStart;

namespace {

// A scene with the save component and its two labels, started by one frame.
class SaveSystemTest : public ::testing::Test {
  protected:
    // The scene builder runs on every load and replaces the three pointers, so they point into the
    // latest scene. It reads the labels flag at that moment, which is why a test has to set the
    // flag before StartScene.
    SaveSystemTest() : engine(save_test::ConfigFor(dir.path())) {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        engine.RegisterScene(0, "Menu", [this](bp::Engine& e) {
            coins = labels ? &e.CreateObject("Coins").AddComponent<bp::Text>() : nullptr;
            best = labels ? &e.CreateObject("Best").AddComponent<bp::Text>() : nullptr;
            bp::GameObject& o = e.CreateObject("SaveSystem");
            o.SetTag("SaveSystem");
            save = &o.AddComponent<SaveSystem>();
            save->textCoins = coins;
            save->textScore = best;
        });
    }

    // Loading again destroys the previous scene, so the reference from an earlier call must not be
    // used after it.
    SaveSystem& StartScene() {
        engine.LoadSceneImmediate(0);
        engine.Frame(0.02f);
        EXPECT_TRUE(save->started());
        return *save;
    }
    std::string FilePath() const { return dir.At("Save.json"); }
    // Lines of the save component's own warnings.
    size_t SaveWarnings() {
        // rfind with position 0 matches only at the start of a line, and the comparison adds 0 or
        // 1. This scene has no music object, which costs one warning per start, so a count of 1
        // after a single start means nothing else was wrong.
        size_t n = 0;
        for (const auto& line : engine.log().Lines()) n += line.rfind("save: ", 0) == 0;
        return n;
    }
    // Searches the captured lines of the whole engine, not just those of the save component.
    bool LoggedWith(const std::string& part) {
        for (const auto& line : engine.log().Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before the engine because the engine's configuration is made from its path; being
    // destroyed in reverse order, the folder outlasts the engine.
    save_test::TempDir dir;
    bp::Engine engine;
    bool labels = true;
    SaveSystem* save = nullptr;
    bp::Text* coins = nullptr;
    bp::Text* best = nullptr;
};

TEST_F(SaveSystemTest, FirstStartShowsTheDefaultRecordAndWritesNoFile) {
    SaveSystem& s = StartScene();
    EXPECT_EQ(coins->text(), "$0");
    EXPECT_EQ(best->text(), "BEST: 0");
    // Comparing the JSON text covers every field at once, along with the order in which they are
    // written.
    EXPECT_EQ(SaveToJson(s.sv), kFirstStart);
    EXPECT_EQ(s.path, FilePath());
    EXPECT_FALSE(fs::exists(FilePath()));
    // Six bikes mean the ids 0 to 5, the range against which the repair tests below check owned
    // and selected ids.
    EXPECT_EQ(s.svIn.bikes.size(), 6u);
}

TEST_F(SaveSystemTest, PauseAndQuitSaveButResumeDoesNot) {
    StartScene();
    engine.NotifyPause(false);
    EXPECT_FALSE(fs::exists(FilePath())) << "a resume writes nothing";

    engine.NotifyPause(true);
    ASSERT_TRUE(fs::exists(FilePath()));
    const std::string text = save_test::ReadText(FilePath());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "one line, no line break";
    EXPECT_EQ(save_test::ReadSave(FilePath()), kFirstStart);

    // With the file gone, only a write made by the quit itself can bring it back.
    fs::remove(FilePath());
    save->sv.coins = 42;
    engine.NotifyQuit();
    EXPECT_NE(save_test::ReadSave(FilePath()).find(R"("coins":42,)"), std::string::npos);
    // The log was not cleared, so this also shows that neither of the two saves added a warning.
    EXPECT_EQ(SaveWarnings(), 1u) << "only the missing music is warned about";
}

TEST_F(SaveSystemTest, TheNextSceneReadsAnEqualRecordWithSortedLists) {
    SaveSystem& first = StartScene();
    first.sv.coins = 1234;
    first.sv.bestScore = 987;
    first.sv.name = "Мотоциклист";
    first.sv.bikeSel = 5;
    first.sv.gotBikes = {5, 3, 0};
    first.sv.gotSuits = {4, 0};
    first.sv.suitSel = 4;
    first.sv.musicVolume = 0.3f;
    ProrgessChapter c;
    c.levels = {{0, true, true, 700}, {1, true, false, 0}};
    first.sv.chapters = {c};
    // A copy made before the reload, since the component behind first does not survive it. Only
    // the two lists differ from what was set: they were given out of order and come back
    // ascending.
    Save expected = first.sv;
    expected.gotBikes = {0, 3, 5};
    expected.gotSuits = {0, 4};
    first.svSave();

    SaveSystem& next = StartScene();  // `first` is gone with its scene
    EXPECT_TRUE(next.sv == expected) << SaveToJson(next.sv);
    EXPECT_EQ(coins->text(), "$1234");
    EXPECT_EQ(best->text(), "BEST: 987");
}

// An empty gotBikes marks the record as one to be defaulted. Money, name, settings and selections
// go back to their first values, while scores, advert counters and chapter progress stay. The
// default suit 0 joins the owned suits 2 and 0, which end up as 0 and 2 with no double.
TEST_F(SaveSystemTest, ARecordWithoutBikesIsDefaultedInPlace) {
    save_test::WriteSave(FilePath(),
                         R"({"chapterSel":0,"levelSel":1,"difficulty":2,"adsCount":3,)"
                         R"("lastRewAds":"1.1.2024","name":"Zed","suitSel":2,"bikeSel":1,)"
                         R"("score":55,"coins":999,"bestScore":77,"musicOn":false,)"
                         R"("musicVolume":0.2,"soundsOn":false,"soundsVolume":0.1,)"
                         R"("vibraOn":false,"gotBikes":[],"gotSuits":[2,0],)"
                         R"("chapters":[{"id":0,"name":"","avaliable":false,"pass":false,)"
                         R"("levels":[{"id":0,"avaliable":true,"pass":true,"maxScore":600}]}]})");
    SaveSystem& s = StartScene();
    EXPECT_EQ(s.sv.coins, 0);
    EXPECT_EQ(coins->text(), "$0");
    EXPECT_EQ(s.sv.name, "Player");
    EXPECT_EQ(s.sv.difficulty, 5);
    EXPECT_EQ(s.sv.levelSel, 0);
    EXPECT_EQ(s.sv.bikeSel, 3);
    EXPECT_EQ(s.sv.suitSel, 0);
    EXPECT_TRUE(s.sv.musicOn && s.sv.soundsOn && s.sv.vibraOn);
    EXPECT_EQ(s.sv.musicVolume, 0.7f);
    EXPECT_EQ(s.sv.gotBikes, (std::vector<int32_t>{3}));
    EXPECT_EQ(s.sv.gotSuits, (std::vector<int32_t>{0, 2})) << "the default suit, owned already, stands once";
    // Kept:
    EXPECT_EQ(s.sv.score, 55);
    EXPECT_EQ(s.sv.bestScore, 77);
    EXPECT_EQ(best->text(), "BEST: 77");
    EXPECT_EQ(s.sv.adsCount, 3);
    EXPECT_EQ(s.sv.lastRewAds, "1.1.2024");
    ASSERT_EQ(s.sv.chapters.size(), 1u);
    EXPECT_EQ(s.sv.chapters[0].levels.at(0).maxScore, 600);
}

// Every unusable file: the game starts as on a first start, keeps the file under a new name,
// and says so in the log.
TEST_F(SaveSystemTest, AnUnusableFileIsKeptAsideAndTheGameStartsFromTheDefaultRecord) {
    // The JSON has 28 bytes, padded to 32, which makes 44 Base64 characters. Cutting 5 leaves 39,
    // not a whole number of groups of four; the first 12 alone decode to 9 bytes, not a whole
    // number of 8-byte blocks.
    const std::string good = *Crypto::Encrypt(R"({"coins":500,"gotBikes":[3]})");
    // The length is passed because the second byte is zero and would otherwise end the string
    // there.
    const std::string randomBytes("\x8f\x00\x13\xfe\xd0\x9a\x01\x7f\x80\xff\x20\x0a", 12);
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"cut at a block", good.substr(0, 12)},
        {"random bytes", randomBytes},
        {"empty", ""},
        {"another key", *Crypto::EncryptWith("xxxxxxx", R"({"coins":500})", nullptr)},
        {"not an object", *Crypto::Encrypt("[1,2,3]")},
        {"not JSON", *Crypto::Encrypt(R"({"coins":500,)")},
        {"a blank inside", good.substr(0, 8) + " " + good.substr(8)},
    };
    // The folder is not emptied between cases, so the n-th damaged file must take the number n
    // although the lower numbers are in use.
    int n = 0;
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        // Without this, a line from an earlier case could satisfy the log checks below.
        engine.log().ClearCaptured();
        save_test::WriteText(FilePath(), content);
        SaveSystem& s = StartScene();
        ++n;
        EXPECT_EQ(SaveToJson(s.sv), kFirstStart);
        EXPECT_EQ(coins->text(), "$0");
        EXPECT_EQ(s.svIn.chapters.size(), 5u);
        const std::string aside = FilePath() + ".damaged-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(aside)) << "every damaged file is kept, none overwritten";
        // The copy must equal the original to the byte, as it may be all that is left of the
        // player's progress.
        EXPECT_EQ(save_test::ReadText(aside), content);
        EXPECT_FALSE(fs::exists(FilePath())) << "no file until the next save";
        EXPECT_TRUE(LoggedWith("kept as " + aside)) << engine.log().Lines().back();
    }
    // The first save after that writes a good file again.
    save->svSave();
    // Having set a damaged file aside must not stop later saves, unlike a file that could not be
    // read or moved.
    EXPECT_EQ(save_test::ReadSave(FilePath()), kFirstStart);
}

TEST_F(SaveSystemTest, SelectionsOutsideTheCatalogueOrTheOwnedListsAreBroughtIntoRange) {
    // The cases are filled in by position, so the order of these fields must match the rows:
    // bikes, suits, then bikeSel, suitSel, chapterSel, levelSel, difficulty and coins.
    struct Case {
        const char* json;
        std::vector<int32_t> gotBikes, gotSuits;
        int32_t bikeSel, suitSel, chapterSel, levelSel, difficulty;
        int32_t coins;
    };
    // Unknown ids are dropped from the owned lists first; a selection that is not owned then
    // becomes the lowest owned id, so bike 99 with 4 and 0 owned becomes 0. chapterSel is held
    // between 0 and the number of chapters in the record: 7 with two chapters gives 2, and 3 with
    // none gives 0. levelSel stays within 0 to 9 (12 gives 9), difficulty within 1 to 5 (0 gives
    // 1, 9 gives 5).
    const Case cases[] = {
        {R"({"bikeSel":99,"gotBikes":[4,0],"gotSuits":[0],"difficulty":3,"coins":9})",
         {0, 4},
         {0},
         0,
         0,
         0,
         0,
         3,
         9},
        {R"({"bikeSel":-1,"gotBikes":[5],"gotSuits":[0],"difficulty":3})",
         {5},
         {0},
         5,
         0,
         0,
         0,
         3,
         0},
        {R"({"bikeSel":3,"gotBikes":[3,17,-2,6],"gotSuits":[0],"difficulty":3})",
         {3},
         {0},
         3,
         0,
         0,
         0,
         3,
         0},
        // Only unknown bikes: as a record without bikes (coins and difficulty reset too).
        {R"({"bikeSel":42,"gotBikes":[42],"gotSuits":[0],"coins":9,"difficulty":3})",
         {3},
         {0},
         3,
         0,
         0,
         0,
         5,
         0},
        {R"({"suitSel":9,"gotSuits":[5,2],"gotBikes":[3],"bikeSel":3,"difficulty":3})",
         {3},
         {2, 5},
         3,
         2,
         0,
         0,
         3,
         0},
        // No suit left: the default suit is given back.
        {R"({"suitSel":1,"gotSuits":[6],"gotBikes":[3],"bikeSel":3,"difficulty":3})",
         {3},
         {0},
         3,
         0,
         0,
         0,
         3,
         0},
        {R"({"chapterSel":7,"gotBikes":[3],"gotSuits":[0],"bikeSel":3,"difficulty":3,)"
         R"("chapters":[{"id":0},{"id":1}]})",
         {3},
         {0},
         3,
         0,
         2,
         0,
         3,
         0},
        {R"({"chapterSel":3,"gotBikes":[3],"gotSuits":[0],"bikeSel":3,"difficulty":1})",
         {3},
         {0},
         3,
         0,
         0,
         0,
         1,
         0},
        {R"({"chapterSel":-4,"levelSel":12,"gotBikes":[3],"gotSuits":[0],"bikeSel":3,"difficulty":0})",
         {3},
         {0},
         3,
         0,
         0,
         9,
         1,
         0},
        // Each owned id stands once.
        {R"({"bikeSel":5,"gotBikes":[5,3,5,3,3],"gotSuits":[4,0,4],"suitSel":4,"difficulty":3})",
         {3, 5},
         {0, 4},
         5,
         4,
         0,
         0,
         3,
         0},
        {R"({"levelSel":-3,"gotBikes":[3],"gotSuits":[0],"bikeSel":3,"difficulty":9})",
         {3},
         {0},
         3,
         0,
         0,
         0,
         5,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        save_test::WriteSave(FilePath(), c.json);
        engine.log().ClearCaptured();
        SaveSystem& s = StartScene();
        EXPECT_EQ(s.sv.gotBikes, c.gotBikes);
        EXPECT_EQ(s.sv.gotSuits, c.gotSuits);
        EXPECT_EQ(s.sv.bikeSel, c.bikeSel);
        EXPECT_EQ(s.sv.suitSel, c.suitSel);
        EXPECT_EQ(s.sv.chapterSel, c.chapterSel);
        EXPECT_EQ(s.sv.levelSel, c.levelSel);
        EXPECT_EQ(s.sv.difficulty, c.difficulty);
        EXPECT_EQ(s.sv.coins, c.coins);
        EXPECT_GE(SaveWarnings(), 1u) << "each repair is logged";
        // Repairs happen in memory only; setting the file aside is for content that yields no
        // record.
        EXPECT_TRUE(fs::exists(FilePath())) << "a repairable file is not set aside";
    }
}

// A record swollen past what the catalogue can show is cut back, so the next save writes a
// file of the usual size.
TEST_F(SaveSystemTest, ListsLongerThanTheCatalogueAreCutWithALogLine) {
    // Built as text because the lists must reach the loader longer than the game itself would
    // write them.
    std::string json = R"({"coins":5,"bikeSel":5,"gotBikes":[)";
    // Writes 5 and 3 in turn, each with a comma after it; the 3 on the next line closes the list,
    // which makes 100001 entries.
    for (int i = 0; i < 100000; ++i) json += i % 2 ? "3," : "5,";
    json += R"(3],"gotSuits":[0,0,0],"chapters":[)";
    // Nine chapters of fourteen levels exceed the game's five and ten. The comma goes before each
    // entry but the first.
    for (int c = 0; c < 9; ++c) {
        json += std::string(c ? "," : "") + R"({"id":)" + std::to_string(c) + R"(,"levels":[)";
        for (int l = 0; l < 14; ++l)
            json += std::string(l ? "," : "") + R"({"id":)" + std::to_string(l) +
                    R"(,"avaliable":true,"pass":true,"maxScore":)" + std::to_string(100 * l) + "}";
        json += "]}";
    }
    json += "]}";
    save_test::WriteSave(FilePath(), json);
    SaveSystem& s = StartScene();
    // Of the 100001 entries two distinct ids remain, in ascending order.
    EXPECT_EQ(s.sv.gotBikes, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(s.sv.gotSuits, (std::vector<int32_t>{0}));
    ASSERT_EQ(s.sv.chapters.size(), 5u);
    for (const auto& c : s.sv.chapters) {
        // An ASSERT, because the next line indexes level 9. Scores rise by 100 per level, so 900
        // there proves that the tail was cut and not the front.
        ASSERT_EQ(c.levels.size(), 10u);
        EXPECT_EQ(c.levels[9].maxScore, 900) << "the first ten are the ones kept";
    }
    EXPECT_EQ(s.sv.coins, 5);
    EXPECT_TRUE(LoggedWith("gotBikes held ids more than once"));
    EXPECT_TRUE(LoggedWith("chapters held 9 entries; the 5 the game has are kept"));
    EXPECT_TRUE(LoggedWith("chapters[4].levels held 14 entries; the 10 the game has are kept"));
    s.svSave();
    // The bike list alone took some 200,000 characters in the old file, so staying below this
    // bound shows that the cut lists are what gets written.
    EXPECT_LT(fs::file_size(FilePath()), 8000u);
}

// Whatever an editor leaves around the text, and a field of the wrong type, still load what
// the player has; the latter keeps the file as it was beside it.
TEST_F(SaveSystemTest, AReadableSaveLoadsDespiteBlanksAByteOrderMarkOrAFieldOfTheWrongType) {
    // The shared valid record. The loop below expects bestScore 77 and bikeSel 5 in every case, so
    // the records with a faulty field repeat these two values.
    const std::string good = *Crypto::Encrypt(
        R"({"coins":500,"bestScore":77,"gotBikes":[3,5],"gotSuits":[0],"bikeSel":5,"difficulty":3,)"
        R"("chapters":[{"levels":[{"id":0,"avaliable":true,"pass":true,"maxScore":900}]}]})");
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string content;
        const char* defaulted;  // the field named in the log; null when nothing was wrong
        // Called only when defaulted is set; calling an empty std::function would throw, so a row
        // that names a field must bring a check.
        std::function<void(const Save&)> check = {};
    };
    const auto encrypted = [](const char* json) { return *Crypto::Encrypt(json); };
    // What many tools write: Base64 in lines of 76 characters.
    const auto wrapped = [&](const char* lineBreak) {
        // The last piece may be shorter than 76 characters, and it too is followed by a break.
        std::string text;
        for (size_t at = 0; at < good.size(); at += 76) text += good.substr(at, 76) + lineBreak;
        return text;
    };
    // More than 152 characters give at least three lines, so the wrapped cases have breaks inside
    // the text and not just at its end.
    ASSERT_GT(good.size(), 2 * 76u);
    // A field of the wrong type takes the zero of its type, not the first-start value: a volume
    // given as text becomes 0, not 0.7. The name is the exception and falls back to "Player". A
    // wrong entry in the list of owned ids is left out, whereas a wrong chapter becomes an empty
    // one, so that the chapters after it keep their index.
    const Case cases[] = {
        {"Base64 in lines of 76", wrapped("\n"), nullptr},
        {"Base64 in lines of 76 with CR LF", wrapped("\r\n"), nullptr},
        {"a line break after", good + "\n", nullptr},
        {"CR LF after", good + "\r\n", nullptr},
        {"blanks around", "  \t" + good + " \n\n", nullptr},
        {"a byte-order mark", bom + good, nullptr},
        {"a byte-order mark and a line break", bom + good + "\r\n", nullptr},
        {"coins not whole", encrypted(R"({"coins":1.5,"bestScore":77,"gotBikes":[3,5],"bikeSel":5})"),
         "coins", [](const Save& s) { EXPECT_EQ(s.coins, 0); }},
        {"coins as text", encrypted(R"({"coins":"500","bestScore":77,"gotBikes":[3,5],"bikeSel":5})"),
         "coins", [](const Save& s) { EXPECT_EQ(s.coins, 0); }},
        {"a volume as text",
         encrypted(R"({"coins":500,"bestScore":77,"musicVolume":"loud","gotBikes":[3,5],"bikeSel":5})"),
         "musicVolume", [](const Save& s) { EXPECT_EQ(s.musicVolume, 0.0f); }},
        {"an owned id as text",
         encrypted(R"({"coins":500,"bestScore":77,"gotBikes":[3,"x",5],"bikeSel":5})"),
         "gotBikes[1]", [](const Save& s) { EXPECT_EQ(s.gotBikes, (std::vector<int32_t>{3, 5})); }},
        {"a byte of the name that is not UTF-8",
         encrypted("{\"coins\":500,\"bestScore\":77,\"name\":\"Ren\xE9\",\"gotBikes\":[3,5],\"bikeSel\":5,"
                   "\"chapters\":[{\"levels\":[{\"maxScore\":900}]}]}"),
         "UTF-8",
         [](const Save& s) {
             // The lone byte 0xE9 starts a UTF-8 sequence that never continues; it alone is
             // replaced by U+FFFD, and the letters before it stay.
             EXPECT_EQ(s.name, "Ren\uFFFD");
             EXPECT_EQ(s.coins, 500) << "the rest of the record is the player's";
             EXPECT_EQ(s.chapters.at(0).levels.at(0).maxScore, 900);
         }},
        {"a name that is not a text",
         encrypted(R"({"coins":500,"bestScore":77,"name":["Zed"],"gotBikes":[3,5],"bikeSel":5})"), "name",
         [](const Save& s) {
             EXPECT_EQ(s.name, "Player") << "the default record's name, which can sign in";
             EXPECT_EQ(s.coins, 500);
         }},
        {"a name with a direction override",
         encrypted(R"({"coins":500,"bestScore":77,"name":"Zed\u202Emih","gotBikes":[3,5],"bikeSel":5})"),
         "direction", [](const Save& s) { EXPECT_EQ(s.name, "Player"); }},
        {"a name with a line break",
         encrypted(R"({"coins":500,"bestScore":77,"name":"Zed\nsave: forged","gotBikes":[3,5],"bikeSel":5})"),
         "control", [](const Save& s) { EXPECT_EQ(s.name, "Player"); }},
        {"a name longer than the name field takes",
         encrypted(R"({"coins":500,"bestScore":77,"name":"Мотоциклист-Мотоциклист","gotBikes":[3,5],"bikeSel":5})"),
         "cut", [](const Save& s) {
             // The limit counts characters, not bytes: 11 letters, the hyphen and 4 more letters
             // make 16, which take 31 bytes in UTF-8.
             EXPECT_EQ(s.name, "Мотоциклист-Мото") << "16 characters, whole";
             EXPECT_EQ(s.coins, 500);
         }},
        {"a bad progress entry",
         encrypted(R"({"coins":500,"bestScore":77,"gotBikes":[3,5],"bikeSel":5,)"
                   R"("chapters":[7,{"levels":[{"pass":true,"maxScore":true}]}]})"),
         "chapters[0]",
         [](const Save& s) {
             // The ASSERT leaves only this lambda, yet that is enough to keep the index accesses
             // below it from running on a short list.
             ASSERT_EQ(s.chapters.size(), 2u) << "the entries after it keep their positions";
             EXPECT_TRUE(s.chapters[0] == ProrgessChapter{});
             EXPECT_TRUE(s.chapters[1].levels.at(0).pass);
             EXPECT_EQ(s.chapters[1].levels.at(0).maxScore, 0);
         }},
    };
    // Counts only the cases with a faulty field, so it is also the number the next copy must
    // carry.
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log().ClearCaptured();
        save_test::WriteText(FilePath(), c.content);
        SaveSystem& s = StartScene();
        EXPECT_EQ(s.sv.bestScore, 77);
        EXPECT_EQ(best->text(), "BEST: 77");
        EXPECT_EQ(s.sv.bikeSel, 5);
        if (!c.defaulted) {
            EXPECT_EQ(s.sv.coins, 500);
            EXPECT_EQ(s.sv.chapters.at(0).levels.at(0).maxScore, 900);
            // Blanks, line breaks and a byte-order mark are accepted without a word: the one
            // warning is the usual one about the music.
            EXPECT_EQ(SaveWarnings(), 1u) << "only the missing music is warned about";
        } else {
            c.check(s.sv);
            const std::string copy = FilePath() + ".damaged-" + std::to_string(++copies);
            ASSERT_TRUE(fs::exists(copy));
            EXPECT_EQ(save_test::ReadText(copy), c.content) << "byte for byte";
            EXPECT_TRUE(LoggedWith(c.defaulted));
            EXPECT_TRUE(LoggedWith("kept as " + copy));
        }
        // Here the original is copied, not moved, so the path still holds it until the next save.
        EXPECT_EQ(save_test::ReadText(FilePath()), c.content) << "the file stays where it is";
    }
    // The next number being free shows that the harmless cases left no copies behind.
    EXPECT_FALSE(fs::exists(FilePath() + ".damaged-" + std::to_string(copies + 1)));
}

// However often the scene loads (saves failing or not yet made), one copy of a file keeps what
// its wrong-typed fields held; another such file gets its own.
TEST_F(SaveSystemTest, AFileWithAWrongTypedFieldIsCopiedAsideOnce) {
    // The two files differ in one digit, so what separates them is their content and not the kind
    // of fault.
    const std::string first = *Crypto::Encrypt(R"({"coins":"500","gotBikes":[3]})");
    const std::string second = *Crypto::Encrypt(R"({"coins":"600","gotBikes":[3]})");
    const std::string copy1 = FilePath() + ".damaged-1", copy2 = FilePath() + ".damaged-2";
    save_test::WriteText(FilePath(), first);
    // Nothing is saved between the loads, so the same faulty file is met three times. Each load
    // must find the existing copy and name it in the log instead of making another.
    for (int load = 0; load < 3; ++load) {
        engine.log().ClearCaptured();
        StartScene();
        EXPECT_TRUE(LoggedWith("kept as " + copy1)) << "load " << load;
    }
    EXPECT_FALSE(fs::exists(copy2)) << "one copy per damaged file, not per scene load";
    save_test::WriteText(FilePath(), second);
    // Loaded twice as well: the first load makes copy 2, and the second has to recognise it
    // although copy 1 comes before it and differs.
    StartScene();
    StartScene();
    EXPECT_EQ(save_test::ReadText(copy1), first);
    EXPECT_EQ(save_test::ReadText(copy2), second);
    EXPECT_FALSE(fs::exists(FilePath() + ".damaged-3"));
}

// A damaged file that cannot be moved out of the way may still be worth something to the
// player (or to support): the game neither moves nor replaces it until it restarts.
TEST_F(SaveSystemTest, ADamagedFileThatCannotBeMovedAsideIsNeverReplaced) {
    // A folder so deep that its "Save.json" is a path the system takes while the aside name,
    // ten characters longer, is not.
    const std::string tail = "/Save.json";
    // PATH_MAX counts the closing null. With 4096 the folder gets 4076 characters and the save
    // 4086, which fits; ".damaged-1" brings that to 4096, and with the null it is one too many.
    const size_t room = PATH_MAX - std::string(".damaged-1").size() - tail.size();
    std::string deep = dir.path();
    while (deep.size() < room) deep += "/" + std::string(std::min<size_t>(200, room - deep.size() - 1), 'd');
    // The loop above adds names of at most 200 characters, as file systems commonly allow no more
    // than 255 for one. The length has to be exact, or the limit would fall in the wrong place.
    ASSERT_EQ(deep.size(), room);
    std::error_code ec;
    ASSERT_TRUE(fs::create_directories(deep, ec)) << ec.message();
    // "/Probe.txt" is as long as "/Save.json", so what holds for the probe's path and aside name
    // holds for the save's.
    const std::string file = deep + tail, probe = deep + "/Probe.txt";
    std::string error;
    if (!bp::WriteFileAtomic(probe, "probe", &error))
        GTEST_SKIP() << "the temporary file's name does not fit where the aside name does not: " << error;
    // An empty result means the move failed, which is what the rest of the test depends on; if the
    // system took the longer name, the test would stop here.
    ASSERT_TRUE(bp::MoveAside(probe, ".damaged", &error).empty()) << "the aside name was taken";

    // A second engine, because the fixture's own is tied to the short folder path.
    bp::Engine deepEngine(save_test::ConfigFor(deep));
    deepEngine.log().SetEcho(false);
    deepEngine.log().SetCapture(true);
    SaveSystem* deepSave = nullptr;
    deepEngine.RegisterScene(0, "Menu", [&](bp::Engine& e) {
        bp::GameObject& o = e.CreateObject("SaveSystem");
        o.SetTag("SaveSystem");
        deepSave = &o.AddComponent<SaveSystem>();
    });
    save_test::WriteText(file, "not a save file");
    deepEngine.LoadSceneImmediate(0);
    deepEngine.Frame(0.02f);
    // The same search as LoggedWith, which would look into the fixture's engine instead.
    const auto logged = [&](const std::string& part) {
        for (const auto& line : deepEngine.log().Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("cannot be moved aside"));
    EXPECT_EQ(SaveToJson(deepSave->sv), kFirstStart);
    // A value that would show in the file if either the save or the quit wrote it.
    deepSave->sv.coins = 99;
    deepSave->svSave();
    deepEngine.NotifyQuit();
    EXPECT_EQ(save_test::ReadText(file), "not a save file");
    EXPECT_TRUE(logged("nothing is written over"));
}

// Something at the path that cannot be read may still hold the player's progress: it is
// neither moved nor written over for as long as the game runs.
TEST_F(SaveSystemTest, ASaveThatCannotBeReadIsNeverReplaced) {
    const std::string record = *Crypto::Encrypt(R"({"coins":500,"gotBikes":[3]})");
    struct Case {
        const char* what;
        // Returns whether the obstacle really stands; otherwise the case is passed over, since a
        // readable file would prove nothing here.
        std::function<bool()> make;  // false: cannot be set up here
    };
    const Case cases[] = {
        {"a directory in the way", [&] { return fs::create_directory(FilePath()); }},
        {"no permission to read",
         [&] {
             save_test::WriteText(FilePath(), record);
             fs::permissions(FilePath(), fs::perms::none);
             std::string probe;
             // Tries the read itself rather than looking at the user id, so it is right for
             // whoever runs the test.
             return !bp::ReadFile(FilePath(), &probe);  // root reads anyway
         }},
        // Neither may hang the start nor read without end.
        {"a FIFO", [&] { return ::mkfifo(FilePath().c_str(), 0600) == 0; }},
        {"a link to /dev/zero",
         [&] {
             fs::create_symlink("/dev/zero", FilePath());
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Clears the obstacle of the previous case. A link is removed as such, not followed, and
        // the error code keeps a missing path from throwing.
        fs::remove_all(FilePath(), ec);
        if (!c.make()) {
            std::printf("skipped: %s (the test runs as root)\n", c.what);
            continue;
        }
        // A FIFO or an endless device has no content to compare, so the time of the last change
        // shows whether it was touched.
        const fs::file_time_type before = fs::last_write_time(FilePath());
        engine.log().ClearCaptured();
        SaveSystem& s = StartScene();
        EXPECT_EQ(SaveToJson(s.sv), kFirstStart) << "the default record, in memory";
        EXPECT_TRUE(LoggedWith("cannot be read"));
        // Changed so that there is something to save; the three calls after it cover each way the
        // game writes.
        s.sv.coins = 99;
        s.svSave();
        engine.NotifyPause(true);
        engine.NotifyQuit();
        EXPECT_TRUE(LoggedWith("nothing is written over"));
        EXPECT_EQ(fs::last_write_time(FilePath()), before);
        EXPECT_FALSE(fs::exists(FilePath() + ".damaged-1")) << "nor is it moved aside";
        // Not even the temporary file beside the save may be left, so the refusal leaves no trace
        // in the folder.
        EXPECT_FALSE(fs::exists(bp::TemporaryPathFor(FilePath())));
        // Gives the owner access again so that the file can be cleared away. Links are left out
        // because a change of permissions follows them and would be aimed at the device itself.
        if (!fs::is_symlink(FilePath())) fs::permissions(FilePath(), fs::perms::owner_all, ec);
    }
}

// A save is a few hundred bytes; one above a megabyte is not one the game wrote, even when it
// deciphers, and is kept aside unread.
TEST_F(SaveSystemTest, ASaveAboveTheSizeCapIsKeptAsideAsDamaged) {
    // The name alone is as long as the cap, and the encrypted text is longer still. The record is
    // otherwise valid, so the size is the only reason to refuse it.
    const std::string big = *Crypto::Encrypt(R"({"coins":500,"gotBikes":[3],"name":")" +
                                             std::string(SaveSystem::kMaxFileBytes, 'n') + "\"}");
    save_test::WriteText(FilePath(), big);
    SaveSystem& s = StartScene();
    EXPECT_EQ(SaveToJson(s.sv), kFirstStart);
    EXPECT_EQ(coins->text(), "$0");
    EXPECT_TRUE(LoggedWith("larger than any save")) << engine.log().Lines().back();
    ASSERT_TRUE(fs::exists(FilePath() + ".damaged-1"));
    // The full size shows that the copy was not cut at the cap.
    EXPECT_EQ(fs::file_size(FilePath() + ".damaged-1"), big.size());
    EXPECT_FALSE(fs::exists(FilePath()));
}

TEST_F(SaveSystemTest, AFailedWriteKeepsThePreviousFile) {
    SaveSystem& s = StartScene();
    s.sv.coins = 10;
    s.svSave();
    {
        // Holds for this block only. Sixteen bytes are less than any encrypted record takes, so
        // the second save has to fail while the first is already on disk.
        const test_support::FileSizeLimit fullDisk(16);  // the new file cannot be written
        s.sv.coins = 20;
        s.svSave();
    }
    EXPECT_TRUE(LoggedWith("save: cannot write the save file"));
    // Memory holds 20 by now, yet the file must still be the complete one from the first save and
    // not a shortened one.
    EXPECT_NE(save_test::ReadSave(FilePath()).find(R"("coins":10,)"), std::string::npos);
}

TEST_F(SaveSystemTest, APauseBeforeTheStartDoesNotOverwriteTheFile) {
    save_test::WriteSave(FilePath(), R"({"coins":500,"gotBikes":[3],"bikeSel":3,"difficulty":3})");
    const std::string before = save_test::ReadText(FilePath());
    // Until the first frame the record in memory has not been filled from the file. A save at this
    // point would replace the player's 500 coins with an unread record.
    engine.LoadSceneImmediate(0);  // built and awake, not started
    ASSERT_FALSE(save->started());
    engine.NotifyPause(true);
    EXPECT_EQ(save_test::ReadText(FilePath()), before);
    // The pause must not have spoiled the start either: this frame reads the untouched file.
    engine.Frame(0.02f);
    EXPECT_EQ(save->sv.coins, 500);
    EXPECT_EQ(coins->text(), "$500");
}

TEST_F(SaveSystemTest, ABareSceneStartsWithoutLabelsOrMusic) {
    // Set before the load, since the scene builder looks at the flag while it runs.
    labels = false;
    SaveSystem& s = StartScene();
    EXPECT_EQ(SaveToJson(s.sv), kFirstStart);
    EXPECT_EQ(s.svIn.chapters.size(), 5u);
    EXPECT_EQ(s.music, nullptr);
    EXPECT_FALSE(LoggedWith("textCoins")) << "a scene that shows no coins sets no label";
    EXPECT_FALSE(LoggedWith("textScore"));
    EXPECT_TRUE(LoggedWith("\"Music\""));
    // With no music to act on, both setters must skip the sound and still change the record.
    s.checkMusic(false);
    s.chekMusicVolume(3);
    EXPECT_FALSE(s.sv.musicOn);
    EXPECT_EQ(s.sv.musicVolume, 0.3f);
    EXPECT_TRUE(engine.log().Contains("sv new volume 0.3"));
}

TEST_F(SaveSystemTest, SettingsSettersChangeTheRecordOnlyNotTheFile) {
    SaveSystem& s = StartScene();
    struct NameCase {
        const char* given;
        const char* kept;
    };
    // The order matters, because a refused name leaves the previous one in place: "Ян" is followed
    // by "Abc" as that was the last one accepted. At least three characters are needed, counted as
    // letters and not as bytes, so "Яна" passes.
    const NameCase names[] = {
        {"", "Player"},   {"A", "Player"},
        {"Ab", "Player"}, {"Abc", "Abc"},
        {"Ян", "Abc"},  // two letters, four bytes
        {"Яна", "Яна"},   {"Long Name Here", "Long Name Here"},
    };
    for (const auto& [given, kept] : names) {
        s.checkName(given);
        EXPECT_EQ(s.sv.name, kept) << "'" << given << "'";
    }
    s.checkSound(false);
    s.checkVibra(false);
    EXPECT_FALSE(s.sv.soundsOn);
    EXPECT_FALSE(s.sv.vibraOn);
    s.chekMusicVolume(7);
    EXPECT_EQ(s.sv.musicVolume, 0.7f);
    EXPECT_TRUE(engine.log().Contains("sv new volume 0.7"));
    // The two ends of the slider: steps 0 to 10 map to 0.0 to 1.0, with 10 giving exactly 1.
    s.chekSoundsVolume(0);
    EXPECT_EQ(s.sv.soundsVolume, 0.0f);
    s.chekSoundsVolume(10);
    EXPECT_EQ(s.sv.soundsVolume, 1.0f);
    // The changes reach the disk only with the next save, pause or quit.
    EXPECT_FALSE(fs::exists(FilePath()));
}

// svDefault adds the first bike and suit without looking whether they are owned. A first start
// already holds 3 and 0, so each list ends up with its id twice; it is the loading of a record
// that removes such doubles.
TEST_F(SaveSystemTest, SvDefaultAppendsAndLeavesTheRestAlone) {
    SaveSystem& s = StartScene();
    s.sv.score = 10;
    s.sv.bestScore = 20;
    s.sv.adsCount = 2;
    s.sv.lastRewAds = "day";
    s.sv.coins = 300;
    s.sv.chapters.resize(2);
    s.svDefault();
    EXPECT_EQ(s.sv.gotBikes, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(s.sv.gotSuits, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(s.sv.coins, 0);
    EXPECT_EQ(s.sv.score, 10);
    EXPECT_EQ(s.sv.bestScore, 20);
    EXPECT_EQ(s.sv.adsCount, 2);
    EXPECT_EQ(s.sv.lastRewAds, "day");
    EXPECT_EQ(s.sv.chapters.size(), 2u);
}

}  // namespace
