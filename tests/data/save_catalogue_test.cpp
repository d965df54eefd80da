/*
 * Checks the built-in catalogue of bikes, suits, chapters and levels against tables written out by
 * hand. Each test builds a fresh copy through Built(), so none depends on another. Sizes are
 * asserted before entries are indexed, except where a test relies on the counts checked in the
 * first one. A deliberate change to a price, goal or distance has to be made here too.
 */
#include <gtest/gtest.h>

#include "data/save_system.h"

namespace {

// Returns a copy of the catalogue, so it stays valid after the local component is destroyed.
SaveIn Built() {
    SaveSystem s;  // the catalogue build needs no scene
    s.SetSvIn();
    return s.svIn;
}

TEST(SaveCatalogue, CountsAndIdsArePositions) {
    const SaveIn in = Built();
    ASSERT_EQ(in.bikes.size(), 6u);
    ASSERT_EQ(in.suits.size(), 6u);
    ASSERT_EQ(in.chapters.size(), 5u);
    // An id must equal the position in its list, so inserting or reordering entries without
    // renumbering them fails here.
    for (size_t i = 0; i < in.bikes.size(); ++i) EXPECT_EQ(in.bikes[i].id, static_cast<int>(i));
    for (size_t i = 0; i < in.suits.size(); ++i) EXPECT_EQ(in.suits[i].id, static_cast<int>(i));
    for (size_t c = 0; c < in.chapters.size(); ++c) {
        const Chapter& ch = in.chapters[c];
        EXPECT_EQ(ch.id, static_cast<int>(c));
        ASSERT_EQ(ch.levels.size(), 10u) << c;
        for (size_t l = 0; l < ch.levels.size(); ++l)
            EXPECT_EQ(ch.levels[l].id, static_cast<int>(l));
    }
}

TEST(SaveCatalogue, OnlyTheFirstChapterAndFirstLevelsAreOpen) {
    const SaveIn in = Built();
    // No bike is open in the catalogue, not even the one a first-start record already owns;
    // ownership is kept in the record's gotBikes list.
    for (const Bike& b : in.bikes) EXPECT_FALSE(b.avaliable) << b.name;
    for (const Chapter& ch : in.chapters) {
        // Compares in both directions: chapter 0 must be open and the others closed.
        EXPECT_EQ(ch.avaliable, ch.id == 0) << ch.name;
        EXPECT_FALSE(ch.pass);
        for (const Level& l : ch.levels) {
            // The first level is marked open in closed chapters as well, so a level's own flag
            // does not tell whether its chapter can be entered.
            EXPECT_EQ(l.avaliable, l.id == 0) << ch.name << " " << l.id;
            EXPECT_FALSE(l.pass);
        }
    }
}

TEST(SaveCatalogue, BikesAndSuits) {
    const SaveIn in = Built();
    // The rows below are filled by position, in this order. Four of the fields are plain ints, so
    // two swapped numbers, such as power 180 and mass 170, would still compile.
    struct Row {
        const char* name;
        int maxSpeed, power, mass, price;
    };
    const Row bikes[] = {
        {"THUNDER 1000", 320, 180, 170, 150000},   {"SAMURAI 1000 TOUR", 260, 140, 130, 100000},
        {"CLASSIC 600", 200, 100, 110, 40000},     {"DIRT 400", 150, 80, 50, 100},
        {"HELL'S CRUISER", 350, 300, 100, 500000}, {"SPEEDSTER 750", 280, 150, 150, 130000},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(bikes[i].name);
        EXPECT_EQ(in.bikes[i].name, bikes[i].name);
        EXPECT_EQ(in.bikes[i].maxSpeed, bikes[i].maxSpeed);
        EXPECT_EQ(in.bikes[i].power, bikes[i].power);
        EXPECT_EQ(in.bikes[i].mass, bikes[i].mass);
        EXPECT_EQ(in.bikes[i].price, bikes[i].price);
    }
    const char* colors[] = {"BLACK", "RED", "SILVER", "GREEN", "BLUE", "YELLOW"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(in.suits[i].color, colors[i]);
        // Suits differ in colour only; all six cost the same.
        EXPECT_EQ(in.suits[i].price, 5000);
    }
    const char* chapters[] = {"VILLAGE", "COUNTRY ROAD", "TOWN", "RIVERSIDE", "NIGHT CITY"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(in.chapters[i].name, chapters[i]);
}

TEST(SaveCatalogue, LevelGoalsAndDistances) {
    const SaveIn in = Built();
    // The first-star goal of every level, one row per chapter; the second and third stars are
    // 500 and 1000 above it, and level l is 1000 + 500 l metres long in every chapter.
    const int32_t firstGoals[5][10] = {
        {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000},
        {1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000},
        {1600, 2100, 2600, 3200, 3700, 4500, 5000, 5500, 6000, 6500},
        {1700, 2200, 2700, 3300, 3800, 5000, 5500, 6000, 6500, 7000},
        {2000, 2500, 3200, 3800, 4300, 5400, 5900, 6400, 6900, 7400},
    };
    ASSERT_EQ(in.chapters.size(), 5u);
    for (int c = 0; c < 5; ++c) {
        ASSERT_EQ(in.chapters[c].levels.size(), 10u);
        for (int l = 0; l < 10; ++l) {
            // Adds the chapter and level to each failure message, since the checks below run for
            // fifty levels.
            SCOPED_TRACE(testing::Message() << "chapter " << c << " level " << l);
            const Level& lv = in.chapters[c].levels[l];
            // Read from the table because the steps are uneven: chapter 2 climbs by 500 up to
            // 2600, then jumps by 600 to 3200.
            EXPECT_EQ(lv.scoreGoal, firstGoals[c][l]);
            EXPECT_EQ(lv.score2Goal, firstGoals[c][l] + 500);
            EXPECT_EQ(lv.score3Goal, firstGoals[c][l] + 1000);
            // Counted from zero: level 0 is 1000 metres long and level 9 is 1000 + 500 * 9 = 5500.
            EXPECT_EQ(lv.distance, 1000 + 500 * l);
        }
    }
    // The examples spelled out in full.
    EXPECT_EQ(in.chapters[2].levels[3].score3Goal, 4200);
    // Plain numbers that bypass the loop's arithmetic: the first goal here is 7400, and 500 more
    // makes 7900.
    EXPECT_EQ(in.chapters[4].levels[9].score2Goal, 7900);
    EXPECT_EQ(in.chapters[4].levels[9].distance, 5500);
}

}  // namespace
