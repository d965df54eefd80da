/*
 * Checks how text from a leaderboard server becomes something the game can show, with no network:
 * literal JSON goes into ParseBoardPage, and rows, figures and a list of problems come out. The
 * tests separate two kinds of fault: an answer that is no board is refused whole, while a bad
 * entry or figure is dropped and the rest kept. Names pass through a clean-up that is also tested
 * by itself. The last test covers the ids of the level boards in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/online_board.h"

namespace bp {
namespace {

using Lines = std::vector<std::string>;

// Writes each row as "rank name score", so one comparison covers the values, the order and the
// number of rows, and a failure prints them readably.
Lines Rows(const BoardPage& p) {
    Lines out;
    for (const auto& r : p.rows) out.push_back(std::to_string(r.rank) + " " + r.player + " " + std::to_string(r.score));
    return out;
}

// The entries come with ranks 4, 5, 3 and must leave as 3, 4, 5. The unknown "extra" field does no
// harm to its row and is not reported. The 10 is the largest number of rows wanted.
TEST(BoardPage, ASoundAnswerGivesItsRowsByRankWithTheBoardsSizeAndThePlayersRank) {
    const BoardPage p = ParseBoardPage(
        R"({"entries": [{"rank": 4, "name": "Ann", "score": 900},
                        {"rank": 5, "name": "Борис", "score": 850, "extra": true},
                        {"rank": 3, "name": "Cyd", "score": 950}],
            "rank": 4, "of": 1204})",
        10);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(Rows(p), (Lines{"3 Cyd 950", "4 Ann 900", "5 Борис 850"}));
    EXPECT_EQ(p.of, 1204);
    EXPECT_EQ(p.rank, 4);
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(p.problems.empty()) << p.problems.front();
}

// An answer that cannot be a board is refused whole, and says why.
TEST(BoardPage, AnAnswerThatIsNoBoardIsRefusedWhole) {
    struct Case {
        const char* what;
        std::string body;
        const char* problem;
    };
    // Valid JSON with an empty list, padded with spaces. The brackets around the padding take it
    // over the limit, so its length is the only ground for refusing it.
    const std::string huge = R"({"entries": [)" + std::string(kLongestBoardAnswer, ' ') + "]}";
    const Case cases[] = {
        {"empty", "", "not JSON"},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", "not JSON"},
        {"cut off", R"({"entries": [{"rank": 1, "name": "Ann")", "not JSON"},
        {"a list", R"([{"rank": 1, "name": "Ann", "score": 5}])", "not a JSON object"},
        {"an error body", R"({"error": "not_found", "message": "there is nothing"})", "no list of entries"},
        {"entries of the wrong type", R"({"entries": {"rank": 1}})", "no list of entries"},
        {"huge", huge, "bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardPage p = ParseBoardPage(c.body, 10);
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(p.rows.empty());
        // Exactly one problem: the first fault ends the reading, and nothing further is reported
        // about the same answer.
        ASSERT_EQ(p.problems.size(), 1u);
        EXPECT_NE(p.problems[0].find(c.problem), std::string::npos) << p.problems[0];
    }
}

// Entries of the wrong shape are left out one by one; the sound ones around them stay.
TEST(BoardPage, EntriesOfTheWrongShapeAreLeftOutAndTheRestShown) {
    struct Case {
        const char* what;
        const char* entry;
    };
    // Each entry has a single fault, so no other field can be the cause of its refusal. The rank
    // 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed
    // one.
    const Case cases[] = {
        {"not an object", R"("Ann")"},
        {"a rank in quotes", R"({"rank": "2", "name": "Bad", "score": 1})"},
        {"a rank of 0", R"({"rank": 0, "name": "Bad", "score": 1})"},
        {"a fractional rank", R"({"rank": 1.5, "name": "Bad", "score": 1})"},
        {"a rank past 64 bits", R"({"rank": 18446744073709551615, "name": "Bad", "score": 1})"},
        {"a score that is text", R"({"rank": 2, "name": "Bad", "score": "lots"})"},
        {"a fractional score", R"({"rank": 2, "name": "Bad", "score": 10.25})"},
        {"a score of null", R"({"rank": 2, "name": "Bad", "score": null})"},
        {"a name that is a number", R"({"rank": 2, "name": 7, "score": 1})"},
        {"no name", R"({"rank": 2, "score": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The faulty entry stands between two sound ones, which shows that reading goes on after
        // it. Entries are counted from 1, so the problem has to name "entry 2".
        const std::string body = std::string(R"({"entries": [{"rank": 1, "name": "Ann", "score": 9}, )") + c.entry +
                                 R"(, {"rank": 3, "name": "Cyd", "score": 7}], "of": 3})";
        const BoardPage p = ParseBoardPage(body, 10);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(Rows(p), (Lines{"1 Ann 9", "3 Cyd 7"}));
        EXPECT_EQ(p.of, 3);
        ASSERT_EQ(p.problems.size(), 1u);
        EXPECT_NE(p.problems[0].find("entry 2"), std::string::npos) << p.problems[0];
    }
}

TEST(BoardPage, RowsPastTheAskedForNumberAndFiguresOutOfRangeAreLeftOut) {
    std::string body = R"({"entries": [)";
    for (int i = 1; i <= 12; ++i) body += (i > 1 ? "," : "") + std::string(R"({"rank": )") + std::to_string(i) +
                                           R"(, "name": "P)" + std::to_string(i) + R"(", "score": 1})";
    // A refused figure reads as 0, and the rank sent is 0 already, so the value alone proves
    // nothing there; the number of problems shows that it was refused.
    body += R"(], "of": -5, "rank": 0})";
    const BoardPage p = ParseBoardPage(body, 10);
    EXPECT_TRUE(p.ok);
    ASSERT_EQ(p.rows.size(), 10u);
    EXPECT_EQ(p.rows.back().player, "P10");
    EXPECT_EQ(p.of, 0);
    EXPECT_EQ(p.rank, 0);
    EXPECT_EQ(p.problems.size(), 3u) << "two entries cut, \"of\" and \"rank\" refused";
}

TEST(BoardPage, NamesAreMendedBeforeTheyAreShownAndTheMendIsSaid) {
    const BoardPage p = ParseBoardPage(
        R"({"entries": [{"rank": 1, "name": "Eve\u202e\u0007live", "score": 5},
                        {"rank": 2, "name": "Ann", "score": 4}]})",
        10);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].player, "Evelive");
    EXPECT_EQ(p.rows[1].player, "Ann");
    ASSERT_EQ(p.problems.size(), 1u);
    // The count is of names, not of characters: Eve's name loses two characters and counts once,
    // and Ann's is untouched.
    EXPECT_NE(p.problems[0].find("1 names"), std::string::npos) << p.problems[0];
}

TEST(BoardName, ControlsAndTextTurningMarksAreTakenOutAndTheLengthCut) {
    struct Case {
        const char* what;
        std::string raw, shown;
    };
    // Some literals are split because a \x escape takes in every hex digit after it: "\x7f"
    // followed directly by B would be read as one longer number. Only the control itself is
    // removed, so "[2J" stays after the escape character. A byte that is not UTF-8 becomes U+FFFD,
    // and a name with nothing left becomes "?". Ш takes two bytes, so the Cyrillic case shows that
    // the length limit counts characters, not bytes.
    const Case cases[] = {
        {"a plain name", "Ann", "Ann"},
        {"Cyrillic", "Борис", "Борис"},
        {"an escape sequence", "Bob\x1b[2J", "Bob[2J"},
        {"a line break", "Line\r\nBreak", "LineBreak"},
        {"DEL and a C1 control", "A\x7f" "B\xC2\x85" "C", "ABC"},
        {"a right-to-left override", "Eve\xE2\x80\xAE" "evil", "Eveevil"},
        {"an isolate and a zero-width space", "Z\xE2\x81\xA6" "o\xE2\x80\x8B" "e", "Zoe"},
        {"a byte-order mark", "\xEF\xBB\xBF" "Max", "Max"},
        {"ill-formed UTF-8", "Bad\xFF" "Byte", "Bad\xEF\xBF\xBD" "Byte"},
        {"spaces at the ends", "  Ann Lee  ", "Ann Lee"},
        {"nothing but controls", "\x01\x02\x03", "?"},
        {"empty", "", "?"},
        {"too long", std::string(30, 'W'), std::string(kLongestBoardName, 'W')},
        {"too long in Cyrillic", [] { std::string s; for (int i = 0; i < 30; ++i) s += "Ш"; return s; }(),
         [] { std::string s; for (size_t i = 0; i < kLongestBoardName; ++i) s += "Ш"; return s; }()},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizedBoardName(c.raw), c.shown) << c.what;
}

TEST(BoardIds, LevelBoardsReadBackAndOtherIdsAreNotLevels) {
    // Chapter and level count from 0 in the code and from 1 in the id, so (4, 9) gives "c5l10" and
    // "c3l7" reads back as 2 and 6.
    EXPECT_EQ(LevelBoardId(0, 0), "c1l1");
    EXPECT_EQ(LevelBoardId(4, 9), "c5l10");
    int chapter = -1, level = -1;
    ASSERT_TRUE(ReadLevelBoardId("c3l7", &chapter, &level));
    EXPECT_EQ(chapter, 2);
    EXPECT_EQ(level, 6);
    // Besides ids of other boards, these are near misses: a number of 0, which would become -1, a
    // leading zero, a missing number and trailing text. Refusing "c01l1" leaves "c1l1" as the one
    // spelling of that level.
    for (const char* id : {"free-play", "house-leaderboard-levels", "c0l1", "c1l0", "c01l1", "c1l", "c1l1x", "l1", ""})
        EXPECT_FALSE(ReadLevelBoardId(id, &chapter, &level)) << id;
}

}  // namespace
}  // namespace bp
