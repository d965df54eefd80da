/*
 * Runs the games service that keeps its scores in an SQLite file on this device, through whole
 * engines that are started and dropped over one folder. A test signs in, reports scores and reads
 * the board back, and Restart stands for closing the app and opening it again. Results of sign-ins
 * and reports arrive through completions on a later frame, so the helpers run a frame before they
 * return one. Other tests go behind the service's back: they replace the file, write rows into it,
 * lock it or stop writes, and then check what the player and the log are told.
 */
#include "sdk/local_games_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "engine/engine.h"
#include "engine/text_safety.h"
#include "engine/ui.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

using Row = LocalGamesServices::Row;

// One engine (one run of the app) over a data directory that outlives it.
class GamesServicesTest : public ::testing::Test {
protected:
    GamesServicesTest() { Restart(); }

    void Restart() {
        // The old engine must be gone before the new one is built, or two of them would have the
        // same database open. Assigning alone would build the new one first.
        e.reset();
        e = std::make_unique<Engine>(test_support::EngineConfigFor(dir.path()));
        e->log().SetEcho(false);
        e->log().SetCapture(true);
        games().SetDebugLogEnabled(true);
    }
    // The cast is to a reference, so an engine with another service makes it throw instead of
    // giving null.
    LocalGamesServices& games() { return dynamic_cast<LocalGamesServices&>(e->games()); }
    // Activates and signs in as `name`; returns what the sign-in reported.
    bool SignIn(const std::string& name) {
        games().Activate();
        games().SetLocalPlayerName(name);
        bool result = false;
        // The completion writes to a local by reference, so it has to run in the frame below,
        // before this function returns. If it never runs, the result stays false.
        games().Authenticate([&](bool ok) { result = ok; });
        e->Frame(1.0f / 60);
        return result;
    }
    // Reports and returns what the report's completion said, once it has run.
    bool Report(int64_t score, const std::string& board = "levels") {
        int calls = 0;
        bool result = false;
        games().ReportScore(score, board, [&](bool ok) { result = ok, ++calls; });
        EXPECT_EQ(calls, 0) << "completions run on a later frame, never inside the call";
        e->Frame(1.0f / 60);
        EXPECT_EQ(calls, 1);
        return result;
    }
    // Turns a row into one comparable string, such as "2 Bob 900 *", where the star marks the
    // signed-in player.
    static std::vector<std::string> Names(const std::vector<Row>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(std::to_string(r.rank) + " " + r.player + " " +
                                                 std::to_string(r.score) + (r.local ? " *" : ""));
        return out;
    }
    std::vector<std::string> Board(const std::string& board = "levels") {
        return Names(games().Board(board));
    }

    // Declared before the engine, so the folder is removed only after the engine has let go of its
    // files.
    test_support::TempDir dir;
    std::unique_ptr<Engine> e;
};

using Lines = std::vector<std::string>;

TEST_F(GamesServicesTest, EachPlayersBestIsKeptPerBoardAndRanked) {
    ASSERT_TRUE(SignIn("Ann"));
    EXPECT_TRUE(Report(500));
    EXPECT_TRUE(Report(300));  // worse: the best stays
    EXPECT_TRUE(Report(900));
    EXPECT_TRUE(Report(40, "other"));
    EXPECT_EQ(Board(), (Lines{"1 Ann 900 *"}));
    EXPECT_EQ(Board("other"), (Lines{"1 Ann 40 *"}));

    ASSERT_TRUE(SignIn("Bob"));
    Report(900);  // as good as Ann's, but later
    ASSERT_TRUE(SignIn("Cy"));
    // 5,000,000,000 is above 4,294,967,295, the largest unsigned 32-bit value, so a narrower
    // column or variable would show up as a wrong score.
    Report(5'000'000'000);  // the service keeps 64 bits
    Report(0);
    // Equal scores share a rank and the earlier one is listed first, so Ann and Bob are both
    // second. The report of 0 did not lower Cy's best.
    EXPECT_EQ(Board(), (Lines{"1 Cy 5000000000 *", "2 Ann 900", "2 Bob 900"}));
}

TEST_F(GamesServicesTest, TheLocalPlayerFurtherDownIsShownBelowTheBest) {
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(SignIn("P" + std::to_string(i)));
        Report(1000 - i);
    }
    ASSERT_TRUE(SignIn("Last"));
    Report(5);
    // The limit of 3 covers the best rows only. Ten players hold 1000 down to 991, so Last is 11th
    // and comes as a fourth row with the true rank.
    const std::vector<Row> rows = games().Board("levels", 3);
    EXPECT_EQ(Names(rows), (Lines{"1 P0 1000", "2 P1 999", "3 P2 998", "11 Last 5 *"}));
}

TEST_F(GamesServicesTest, ANameIsStoredAsItIsNeverAsSql) {
    // The quotes would end a string in a statement pasted together from text. The name must come
    // back unchanged and Ann's row must survive.
    const std::string name = "Bo'b\"); DROP --";  // within a name's length
    ASSERT_TRUE(SignIn("Ann"));
    Report(10);
    ASSERT_TRUE(SignIn(name));
    EXPECT_TRUE(Report(20));
    EXPECT_EQ(Board(), (Lines{"1 " + name + " 20 *", "2 Ann 10"}));
}

TEST_F(GamesServicesTest, SignedOutReportsAreDroppedAndTheSignOutIsRemembered) {
    ASSERT_TRUE(SignIn("Ann"));
    Report(100);
    games().SignOut();
    EXPECT_FALSE(games().IsAuthenticated());
    EXPECT_FALSE(Report(999));
    EXPECT_EQ(Board(), (Lines{"1 Ann 100"}));

    Restart();
    // The refusal comes from a new engine, so the sign-out must have been stored and not just held
    // in memory.
    EXPECT_FALSE(SignIn("Ann")) << "a sign-out lasts until the player signs in again";
    EXPECT_FALSE(Report(999));
    // Only the player's own choice on the screen lifts the stored sign-out. The start after it
    // signs in by itself again.
    games().SignInFromScreen();
    EXPECT_TRUE(games().IsAuthenticated());
    EXPECT_TRUE(Report(999));
    Restart();
    EXPECT_TRUE(SignIn("Ann"));
    EXPECT_EQ(Board(), (Lines{"1 Ann 999 *"}));
}

TEST_F(GamesServicesTest, NothingWorksBeforeActivation) {
    games().SetLocalPlayerName("Ann");
    // Starts as true, so a false afterwards proves that the completion ran and reported a failure.
    bool result = true;
    games().Authenticate([&](bool ok) { result = ok; });
    e->Frame(1.0f / 60);
    EXPECT_FALSE(result);
    EXPECT_FALSE(Report(10));
    games().ShowLeaderboardUI();
    EXPECT_FALSE(games().IsShowingUI());
    EXPECT_FALSE(FileExists(games().path())) << "no database before the service is used";
}

// What a damaged or foreign file at the database's place is made of.
void WriteSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// How many of this process's open files are the file at path (Linux: /proc/self/fd).
int OpenDescriptorsOn(const std::string& path) {
    // The links in /proc lead to full paths, so the path is made canonical before comparing. A
    // descriptor whose link cannot be read gives an empty path and does not count as a match.
    std::error_code ec;
    const auto want = std::filesystem::canonical(path, ec);
    int n = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkEc;
        n += std::filesystem::read_symlink(fd.path(), linkEc) == want;
    }
    return n;
}

TEST_F(GamesServicesTest, ADamagedDatabaseIsKeptAsideAndTheServiceStartsAfresh) {
    struct Case {
        const char* what;
        const char* sql;  // null: plain text instead of a database
    };
    for (const Case c :
         {Case{"text", nullptr}, Case{"foreign tables", "CREATE TABLE scores(x);"},
          Case{"a newer schema", "CREATE TABLE t(x); PRAGMA user_version = 7;"}}) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.At(LocalGamesServices::kFileName);
        const std::string aside = path + ".damaged-1";
        // Clears what the case before left, so that each case finds the first aside name free and
        // can expect the same one.
        std::remove(aside.c_str());
        // The new engine does not open the database until the service is activated, so the file
        // can be swapped between here and the sign-in.
        Restart();  // closes the database before its file is replaced
        std::remove(path.c_str());
        std::string error;
        if (c.sql)
            WriteSqlite(path, c.sql);
        else
            ASSERT_TRUE(WriteFileAtomic(path, "not a database, just words\n", &error)) << error;
        std::string before;
        ASSERT_TRUE(ReadFile(path, &before));

        ASSERT_TRUE(SignIn("Ann"));
        EXPECT_TRUE(Report(42));
        EXPECT_EQ(Board(), (Lines{"1 Ann 42 *"}));
        std::string kept;
        ASSERT_TRUE(ReadFile(aside, &kept)) << "kept aside as " << aside;
        // Compared as a plain bool, so a failure does not print two whole files.
        EXPECT_TRUE(kept == before) << "the damaged file is kept as it was";
        EXPECT_EQ(OpenDescriptorsOn(aside), 0) << "the damaged file is closed, not left open";
        bool warned = false;
        for (const auto& l : e->log().Lines()) warned = warned || l.find("is damaged") != std::string::npos;
        EXPECT_TRUE(warned);
    }
}

// A name prints as one quoted, escaped line: a line break cannot forge a line, nor an escape
// byte reach the terminal.
TEST_F(GamesServicesTest, NamesAreQuotedInTheLog) {
    ASSERT_TRUE(SignIn("A\nGS: forge\x1b[2J"));  // within a name's length
    bool quoted = false;
    for (const auto& l : e->log().Lines()) {
        // A search that may only match at position 0 asks whether the line starts with the forged
        // text. The same words inside the quoted name are fine.
        EXPECT_EQ(l.rfind("GS: forge", 0), std::string::npos) << l;
        EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;
        quoted = quoted || l.find(R"(signed in as "A\nGS: forge\u001b[2J")") != std::string::npos;
    }
    EXPECT_TRUE(quoted);
}

// A name goes into the store no longer than the name field takes it, and one an older game
// kept at any length is read back cut the same way.
TEST_F(GamesServicesTest, NamesAreKeptAndReadNoLongerThanANameIs) {
    // Sixteen characters but 30 bytes, as the fourteen Cyrillic letters take two each. A limit
    // counted in bytes would cut it and fail the next check.
    const std::string sixteen = "Мотоциклист-Зед!";
    ASSERT_EQ(CutToCharacters(sixteen, kNameCharacterLimit), sixteen);
    ASSERT_TRUE(SignIn(sixteen + std::string(100000, 'x')));
    EXPECT_TRUE(Report(70));
    EXPECT_EQ(Board(), (Lines{"1 " + sixteen + " 70 *"}));
    e.reset();  // closes the database
    // Writes past the service to get a name it would not store itself. The table holds one row, so
    // the SELECT yields one new row with the same app and board, a score of 90 and a name of
    // 300,000 letters.
    WriteSqlite(dir.At(LocalGamesServices::kFileName),
                ("INSERT INTO scores SELECT app, leaderboard, '" + std::string(300000, 'L') +
                 "', 90, 99 FROM scores").c_str());
    Restart();
    ASSERT_TRUE(SignIn(sixteen));
    EXPECT_EQ(Board(), (Lines{"1 " + std::string(kNameCharacterLimit, 'L') + " 90", "2 " + sixteen + " 70 *"}));
    sqlite3* db = nullptr;
    // The board cuts names when it reads them, so it cannot show what was stored. A separate
    // connection looks at the row itself.
    ASSERT_EQ(sqlite3_open(games().path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT player FROM scores WHERE score = 70", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement and is gone once that is finalized, so it is compared
    // first.
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sixteen) << "what the store holds";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(GamesServicesTest, ScoresSurviveARestart) {
    ASSERT_TRUE(SignIn("Ann"));
    Report(321);
    Restart();
    ASSERT_TRUE(SignIn("Ann"));
    Report(100);
    EXPECT_EQ(Board(), (Lines{"1 Ann 321 *"}));
}

// Takes hidden objects too, as it checks only for pending destruction. An empty result therefore
// means that there are no such objects, not that they are switched off.
std::vector<std::string> TextsNamed(Engine& e, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& o : e.objects())
        if (!o->destroyRequested() && o->name() == name) out.push_back(o->GetComponent<Text>()->text());
    return out;
}

TEST_F(GamesServicesTest, TheScreenShowsTheBoardUntilClosedAndOffersSignInWhenSignedOut) {
    ASSERT_TRUE(SignIn("Ann"));
    Report(12500);
    ASSERT_TRUE(SignIn("Bob"));
    Report(700);
    games().ShowLeaderboardUI();
    e->Frame(1.0f / 60);
    EXPECT_TRUE(games().IsShowingUI());
    EXPECT_EQ(TextsNamed(*e, "LbName"), (Lines{"Ann", "Bob"}));
    EXPECT_EQ(TextsNamed(*e, "LbScore"), (Lines{"12,500", "700"}));
    EXPECT_NE(e->Find("LbLocalRow"), nullptr);
    test_support::PressKey(*e, Key::Escape);
    e->Frame(1.0f / 60);
    EXPECT_FALSE(games().IsShowingUI());
    EXPECT_EQ(e->Find("LeaderboardScreen"), nullptr);

    games().SignOut();
    games().ShowLeaderboardUI();
    e->Frame(1.0f / 60);
    EXPECT_TRUE(TextsNamed(*e, "LbName").empty()) << "signed out, the board is not shown";
    GameObject* signIn = e->Find("LbSignIn");
    ASSERT_NE(signIn, nullptr);
    // The screen stays open through the sign-in, so the board has to replace the offer without
    // ShowLeaderboardUI being called again.
    test_support::Click(*e, *signIn);
    e->Frame(1.0f / 60);
    EXPECT_TRUE(games().IsAuthenticated());
    EXPECT_EQ(TextsNamed(*e, "LbName"), (Lines{"Ann", "Bob"}));
    test_support::Click(*e, *e->Find("LbClose"));
    e->Frame(1.0f / 60);
    EXPECT_FALSE(games().IsShowingUI());
}

// A full disk or a read-only folder lets the board be read: opening a store that is set up
// writes nothing.
TEST_F(GamesServicesTest, TheBoardIsReadWhenNothingCanBeWritten) {
    ASSERT_TRUE(SignIn("Ann"));
    Report(500);
    // Ann's row and the tables are on disk by now. The new engine opens the store only after the
    // limit is in force.
    Restart();
    {
        const test_support::FileSizeLimit fullDisk(1);
        ASSERT_TRUE(SignIn("Ann"));
        EXPECT_EQ(Board(), (Lines{"1 Ann 500 *"}));
        EXPECT_FALSE(Report(900)) << "a report cannot be kept";
        EXPECT_EQ(Board(), (Lines{"1 Ann 500 *"}));
    }
    // The limit ended with the block. The same engine now keeps the score, so the failed write did
    // not leave the store unusable.
    EXPECT_TRUE(Report(900));
    EXPECT_EQ(Board(), (Lines{"1 Ann 900 *"}));
}

// The sign-in button never fails silently: a store another program holds locked, or one that
// cannot be written, is told in place of the offer, and a later press signs in.
TEST_F(GamesServicesTest, ASignInThatCannotBeKeptSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> make, undo;
        const char* says;
    };
    // Both are declared before the cases because the lambdas hold them by reference from `make` to
    // `undo`.
    sqlite3* other = nullptr;
    std::unique_ptr<test_support::FileSizeLimit> limit;
    const Case cases[] = {
        {"another program holds the store locked",
         [&] {
             ASSERT_EQ(sqlite3_open(games().path().c_str(), &other), SQLITE_OK);
             // An exclusive transaction keeps other connections from writing until it ends, so the
             // service cannot record the sign-in.
             ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&] {
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         },
         "The leaderboard is in use by\r\nanother program. Try again."},
        {"a full disk", [&] { limit = std::make_unique<test_support::FileSizeLimit>(1); },
         [&] { limit.reset(); }, "Signing in failed: the leaderboard\r\ncannot be written. Try again later."},
    };
    ASSERT_TRUE(SignIn("Ann"));
    Report(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sign-out has to be stored too, so it comes before the obstacle is set up.
        games().SignOut();
        games().ShowLeaderboardUI();
        e->Frame(1.0f / 60);
        c.make();
        test_support::Click(*e, *e->Find("LbSignIn"));
        e->Frame(1.0f / 60);
        EXPECT_FALSE(games().IsAuthenticated());
        EXPECT_EQ(TextsNamed(*e, "LbMessage"), (Lines{c.says}));
        ASSERT_NE(e->Find("LbSignIn"), nullptr) << "the offer stays";
        c.undo();
        // The same screen is pressed again without being reopened, so its button must still work
        // after a failure.
        test_support::Click(*e, *e->Find("LbSignIn"));
        e->Frame(1.0f / 60);
        EXPECT_TRUE(games().IsAuthenticated());
        EXPECT_EQ(TextsNamed(*e, "LbName"), (Lines{"Ann"}));
        // The next case needs a screen that opens anew, with its offer and without this one's
        // rows.
        games().CloseUI();
        e->Frame(1.0f / 60);
    }
}

}  // namespace
}  // namespace bp
