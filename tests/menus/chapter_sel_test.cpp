// The chapter screen in its real scene: the unlock scan, browsing, the lock and ENTER.

#include "menus/chapter_sel.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "run/run_test_util.h"
#include "scenes/scenes.h"

namespace {

using run_test::Progress;
using run_test::Levels;

// Runs the screen on a save record written to disk. Save() is the live copy in memory and Disk()
// the stored one; several tests depend on the two differing.
class ChapterSelTest : public run_test::EngineFixture {
protected:
    ChapterSelTest() {
        // ENTER leads to scene 5, so both scenes are registered under the indices used by the
        // loads.
        e.RegisterScene(3, "ChapterSelect", bp::BuildChapterSelectScene);
        e.RegisterScene(5, "LevelSelect", bp::BuildLevelSelectScene);
    }
    // Fetched on each call, because Enter builds the scene again and the old component is gone.
    ChapterSel& Sel() {
        auto* s = Component<ChapterSel>("ChapterSel");
        EXPECT_TRUE(s);
        return *s;
    }
    std::string Name() { return Sel().chapName->text(); }
    bool Locked() { return Sel().locker->activeSelf(); }
    // The pictures on screen, by their art.
    std::vector<std::string> Pictures() { return SpritesTagged("ChpExist"); }
    // The log lines of the unlock scan and of ENTER.
    std::vector<std::string> ScanLines() {
        // The "id- " prefix is tested separately because a line such as "id- 0Можно открыть
        // следующую главу" holds "главу", not "глава". The third pattern catches the lines ENTER
        // writes for open levels.
        std::vector<std::string> out;
        for (const auto& l : e.log().Lines())
            if (l.rfind("id- ", 0) == 0 || l.find("глава") != std::string::npos ||
                l.find("уровень доступен") != std::string::npos)
                out.push_back(l);
        return out;
    }
};

TEST_F(ChapterSelTest, FirstStartShowsTheVillageAndEntersItsFirstLevel) {
    Enter(3);
    EXPECT_EQ(Sel().index, 0);
    EXPECT_EQ(Sel().count, 5);
    EXPECT_EQ(Name(), "Village");
    EXPECT_EQ(Pictures(), std::vector<std::string>{"scenery/village/picture.svg"});
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Sel().prevChpt->interactable);
    EXPECT_TRUE(Sel().nextChpt->interactable);
    EXPECT_TRUE(ScanLines().empty()) << "an empty progress list scans nothing";
    EXPECT_FALSE(DiskJson()) << "the start saves nothing";

    Click("EnterButton");
    EXPECT_EQ(Disk().chapterSel, 0);
    EXPECT_EQ(Disk().levelSel, 0);
    // The click requests the load; the scene changes in the next frame.
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 5);
}

TEST_F(ChapterSelTest, AWonChapterOpensTheNextAndMovesTheSelectionToIt) {
    WriteRecord(Record([](::Save& s) { s.chapters = {Progress(0, false, Levels(10, 10, {}))}; }));
    Enter(3);
    const ::Save& sv = Save()->sv;
    // Stops here on a wrong size, since the lines below index entry 1.
    ASSERT_EQ(sv.chapters.size(), 2u);
    EXPECT_EQ(sv.chapters[1].id, 1);
    EXPECT_TRUE(sv.chapters[1].avaliable);
    EXPECT_TRUE(sv.chapters[1].levels.empty());
    EXPECT_EQ(sv.chapterSel, 1);
    EXPECT_EQ(Sel().index, 1);
    EXPECT_EQ(Name(), "Country Road");
    EXPECT_EQ(Pictures(), std::vector<std::string>{"scenery/country/picture.svg"});
    EXPECT_TRUE(Sel().prevChpt->interactable);
    // The scan logs three steps for chapter 0: the next chapter can be opened, the game has one,
    // and the progress does not mention it yet. The texts are compared letter by letter, spelling
    // included.
    EXPECT_EQ(ScanLines(), (std::vector<std::string>{"id- 0Можно открыть следующую главу",
                                                     "в игре есть следующая глава",
                                                     "id- 0нет упоминания о сведующей главе"}));
    EXPECT_EQ(Disk().chapters.size(), 1u) << "the unlock is saved only by a later save";

    // The catalogue flag is raised from the progress only at the next start.
    Click("PrevChapter");
    EXPECT_EQ(Name(), "Village");
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Sel().next->interactable);
    EXPECT_FALSE(Sel().prevChpt->interactable);
    Click("NextChapter");
    EXPECT_EQ(Name(), "Country Road");
    // Chapter 1 has its progress entry by now, yet browsing reads the catalogue flag, which is
    // still down.
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(Sel().next->interactable);
    EXPECT_EQ(Pictures().size(), 1u) << "one picture at a time";

    // Entering chapter 0 saves the new entry; the next visit shows chapter 1 open.
    Click("PrevChapter");
    Click("EnterButton");
    EXPECT_EQ(Disk().chapters.size(), 2u);
    EXPECT_EQ(Disk().chapterSel, 0);
    EXPECT_EQ(Disk().levelSel, 9) << "the last unlocked level of the chapter";
    // Drops the first visit's lines, so that ScanLines sees the second scan alone.
    e.log().ClearCaptured();
    Enter(3);
    // The third line differs from the first visit: the entry for chapter 1 is now found, so none
    // is added.
    EXPECT_EQ(ScanLines(), (std::vector<std::string>{"id- 0Можно открыть следующую главу",
                                                     "в игре есть следующая глава",
                                                     "id- 0есть упоминание о следующей главе"}));
    EXPECT_EQ(Save()->sv.chapterSel, 0) << "an existing entry does not move the selection";
    Click("NextChapter");
    EXPECT_EQ(Name(), "Country Road");
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Sel().next->interactable);
}

TEST_F(ChapterSelTest, AnUnfinishedChapterStaysTheLastAndEntersItsFurthestLevel) {
    // Five open levels with the first four won: the fifth keeps the chapter unfinished.
    WriteRecord(Record([](::Save& s) { s.chapters = {Progress(0, false, Levels(5, 4))}; }));
    Enter(3);
    EXPECT_EQ(ScanLines(), std::vector<std::string>{"id- 0следующая глава недоступна"});
    EXPECT_EQ(Save()->sv.chapters.size(), 1u);
    EXPECT_EQ(Save()->sv.chapterSel, 0);
    Click("NextChapter");
    EXPECT_TRUE(Locked());
    Click("PrevChapter");
    e.log().ClearCaptured();
    Click("EnterButton");
    // ENTER logs one line per open level and keeps the last index, so levels 0 to 4 give levelSel
    // 4.
    EXPECT_EQ(ScanLines(), (std::vector<std::string>{"0уровень доступен", "1уровень доступен", "2уровень доступен",
                                                     "3уровень доступен", "4уровень доступен"}));
    EXPECT_EQ(Disk().levelSel, 4);
}

TEST_F(ChapterSelTest, EveryChapterWonUnlocksNothingBeyondTheLast) {
    WriteRecord(Record([](::Save& s) {
        s.chapterSel = 4;
        for (int c = 0; c < 5; ++c) s.chapters.push_back(Progress(c, c > 0, Levels(10, 10)));
    }));
    Enter(3);
    const auto lines = ScanLines();
    // Chapters 0 to 3 log three lines apiece and chapter 4 logs two, as no chapter follows it: 4 *
    // 3 + 2 = 14. The assert also guards the indexing up to 13.
    ASSERT_EQ(lines.size(), 4u * 3 + 2);
    EXPECT_EQ(lines[11], "id- 3есть упоминание о следующей главе");
    EXPECT_EQ(lines[12], "id- 4Можно открыть следующую главу");
    EXPECT_EQ(lines[13], "следующая глава ещё не создана");
    EXPECT_EQ(Save()->sv.chapters.size(), 5u);
    EXPECT_EQ(Save()->sv.chapterSel, 4);
    EXPECT_EQ(Name(), "Night City");
    EXPECT_FALSE(Sel().nextChpt->interactable);
    // The start has copied the progress into the catalogue, so every chapter there is open.
    for (const Chapter& c : Save()->svIn.chapters) EXPECT_TRUE(c.avaliable) << c.name;
}

TEST_F(ChapterSelTest, BrowsingStopsAtBothEnds) {
    // A selection needs the progress entries before it (the save store keeps it so).
    const auto opened = [](int n) {
        // Builds n won chapters and one open chapter without levels after them. opened(3) gives
        // entries 0 to 3, so a selection of 3 has its own entry and the scan has no reason to move
        // it.
        std::vector<ProrgessChapter> out;
        for (int c = 0; c < n; ++c) out.push_back(Progress(c, c > 0, Levels(10, 10)));
        out.push_back(Progress(n, true, {}));
        return out;
    };
    WriteRecord(Record([&](::Save& s) {
        s.chapterSel = 3;
        s.chapters = opened(3);
    }));
    Enter(3);
    ASSERT_EQ(Sel().index, 3);
    Click("NextChapter");
    EXPECT_EQ(Sel().index, 4);
    EXPECT_FALSE(Sel().nextChpt->interactable);
    EXPECT_TRUE(Sel().prevChpt->interactable);
    // Calling the method directly passes by the button's interactable state and reaches the
    // method's own bound.
    Sel().NextChapter();  // the disabled button cannot, but the call keeps the last chapter
    EXPECT_EQ(Sel().index, 4);
    EXPECT_EQ(Pictures(), std::vector<std::string>{"scenery/night/picture.svg"});

    WriteRecord(Record([&](::Save& s) {
        s.chapterSel = 1;
        s.chapters = opened(1);
    }));
    // Entering again loads the record just written, so the second half starts from chapter 1 and
    // not from the state left above.
    Enter(3);
    ASSERT_EQ(Sel().index, 1);
    Click("PrevChapter");
    EXPECT_EQ(Sel().index, 0);
    EXPECT_FALSE(Sel().prevChpt->interactable);
    EXPECT_TRUE(Sel().nextChpt->interactable);
    EXPECT_EQ(Name(), "Village");
}

// A locked chapter says what opens it: the last level of the chapter before it, in the
// player's language; an open one says nothing.
TEST_F(ChapterSelTest, ALockedChapterSaysWhatOpensIt) {
    struct Case {
        const char* language;
        int progress;  // chapters won before the open one the screen starts on
        const char* text;
    };
    // The text counts from 1 and names the chapter before the locked one. With progress 2 the
    // screen starts on index 2, NextChapter shows index 3, and the chapter to win is index 2,
    // written as 3.
    for (const Case c : {Case{"en_US", 0, "Win level 10 of chapter 1"},
                         Case{"ru_RU", 0, "Пройдите уровень 10 главы 1"},
                         Case{"en_US", 2, "Win level 10 of chapter 3"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.progress));
        // Stored before Enter, so that the scene is built with the language already chosen.
        e.prefs().SetString("Language", c.language);
        WriteRecord(Record([&](::Save& s) {
            for (int k = 0; k < c.progress; ++k) s.chapters.push_back(Progress(k, k > 0, Levels(10, 10)));
            // Three wins out of ten leave this chapter unfinished, which keeps the one after it
            // locked.
            s.chapters.push_back(Progress(c.progress, true, Levels(10, 3)));
            s.chapterSel = c.progress;
        }));
        Enter(3);
        EXPECT_EQ(Sel().lockText->text(), "") << "the chapter shown at start is open";
        Click("NextChapter");
        ASSERT_TRUE(Locked());
        EXPECT_EQ(Sel().lockText->text(), c.text);
        Click("PrevChapter");
        EXPECT_FALSE(Locked());
        EXPECT_EQ(Sel().lockText->text(), "");
    }
}

TEST_F(ChapterSelTest, AProgressEntryOffItsPositionIsSkippedNotACrash) {
    // Id 7 sits at position 0 and matches none of the five chapters. The scan leaves the entry in
    // the list, although all its levels are won, and adds nothing.
    WriteRecord(Record([](::Save& s) { s.chapters = {Progress(7, true, Levels(10, 10))}; }));
    Enter(3);
    EXPECT_EQ(Save()->sv.chapters.size(), 1u);
    EXPECT_EQ(Name(), "Village");
}

}  // namespace
