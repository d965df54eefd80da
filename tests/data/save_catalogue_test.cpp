#include <gtest/gtest.h>

#include "data/save_system.h"

namespace {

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
    for (const Bike& b : in.bikes) EXPECT_FALSE(b.avaliable) << b.name;
    for (const Chapter& ch : in.chapters) {
        EXPECT_EQ(ch.avaliable, ch.id == 0) << ch.name;
        EXPECT_FALSE(ch.pass);
        for (const Level& l : ch.levels) {
            EXPECT_EQ(l.avaliable, l.id == 0) << ch.name << " " << l.id;
            EXPECT_FALSE(l.pass);
        }
    }
}

TEST(SaveCatalogue, BikesAndSuits) {
    const SaveIn in = Built();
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
        EXPECT_EQ(in.suits[i].price, 5000);
    }
    const char* chapters[] = {"VILLAGE", "COUNTRY ROAD", "TOWN", "RIVERSIDE", "NIGHT CITY"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(in.chapters[i].name, chapters[i]);
}

TEST(SaveCatalogue, LevelGoalsAndDistances) {
    const SaveIn in = Built();
    struct Row {
        int chapter, level, goal1, goal2, goal3, distance;
    };
    const Row rows[] = {
        {0, 0, 500, 1000, 1500, 1000},  {0, 9, 5000, 5500, 6000, 5500},
        {1, 0, 1500, 2000, 2500, 1000}, {1, 5, 4000, 4500, 5000, 3500},
        {2, 3, 3200, 3700, 4200, 2500}, {2, 4, 3700, 4200, 4700, 3000},
        {3, 5, 5000, 5500, 6000, 3500}, {3, 9, 7000, 7500, 8000, 5500},
        {4, 2, 3200, 3700, 4200, 2000}, {4, 9, 7400, 7900, 8400, 5500},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "chapter " << r.chapter << " level " << r.level);
        const Level& l = in.chapters[r.chapter].levels[r.level];
        EXPECT_EQ(l.scoreGoal, r.goal1);
        EXPECT_EQ(l.score2Goal, r.goal2);
        EXPECT_EQ(l.score3Goal, r.goal3);
        EXPECT_EQ(l.distance, r.distance);
    }
    // Goals never fall from one level to the next within a chapter.
    for (const Chapter& ch : in.chapters)
        for (size_t l = 1; l < ch.levels.size(); ++l)
            EXPECT_GT(ch.levels[l].scoreGoal, ch.levels[l - 1].scoreGoal) << ch.name << " " << l;
}

}  // namespace
