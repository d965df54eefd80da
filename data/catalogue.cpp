/*
 * Turns constant tables of suits, bikes and chapters into the catalogue half of a SaveIn. A row's
 * position becomes its id, so the order of the tables matters as much as their contents. Score
 * goals come from a table by chapter and level, while distances follow a formula that is the same
 * in every chapter.
 */
#include "data/catalogue.h"

#include <array>

#include "data/save_reading.h"

namespace {

struct BikeRow {
    const char* name;
    int32_t maxSpeed;  // km/h
    int32_t power;
    int32_t mass;
    int32_t price;  // coins
};
// Values follow the field order of BikeRow, with top speed before power: the first bike has speed
// 320, power 180 and mass 170.
constexpr std::array<BikeRow, 6> kBikes{{
    {"THUNDER 1000", 320, 180, 170, 150000},
    {"SAMURAI 1000 TOUR", 260, 140, 130, 100000},
    {"CLASSIC 600", 200, 100, 110, 40000},
    {"DIRT 400", 150, 80, 50, 100},
    {"HELL'S CRUISER", 350, 300, 100, 500000},
    {"SPEEDSTER 750", 280, 150, 150, 130000},
}};

constexpr std::array<const char*, 6> kSuitColors{"BLACK", "RED",  "SILVER",
                                                 "GREEN", "BLUE", "YELLOW"};
constexpr int32_t kSuitPrice = 5000;

constexpr std::array<const char*, 5> kChapterNames{"VILLAGE", "COUNTRY ROAD", "TOWN", "RIVERSIDE",
                                                   "NIGHT CITY"};
constexpr int kLevelsPerChapter = 10;
// First-star goal of each level, [chapter][level]; the second and third stars
// are 500 and 1000 above it.
constexpr int32_t kScoreGoals[kChapterNames.size()][kLevelsPerChapter] = {
    {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000},
    {1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000},
    {1600, 2100, 2600, 3200, 3700, 4500, 5000, 5500, 6000, 6500},
    {1700, 2200, 2700, 3300, 3800, 5000, 5500, 6000, 6500, 7000},
    {2000, 2500, 3200, 3800, 4300, 5400, 5900, 6400, 6900, 7400},
};
// Level 0 is 1000 m long and level 9, the last, 1000 + 500 * 9 = 5500 m.
constexpr int32_t LevelDistance(int level) { return 1000 + 500 * level; }  // metres

// Adding or dropping a row stops the build until CatalogueSize agrees.
static_assert(kBikes.size() == CatalogueSize{}.bikes && kSuitColors.size() == CatalogueSize{}.suits &&
              kChapterNames.size() == CatalogueSize{}.chapters &&
              kLevelsPerChapter == CatalogueSize{}.levelsPerChapter);

}  // namespace

// The lists must arrive empty. On a second call suits would grow to twelve, but indices 0 to 5
// would rewrite the old entries and leave the appended six at their defaults.
void FillCatalogue(SaveIn& in) {
    // Each entry is appended, then filled at its own position.
    for (size_t i = 0; i < kSuitColors.size(); ++i) {
        in.suits.emplace_back();
        Suit& s = in.suits[i];
        s.id = static_cast<int32_t>(i);
        s.color = kSuitColors[i];
        s.price = kSuitPrice;
    }
    for (size_t i = 0; i < kBikes.size(); ++i) {
        in.bikes.emplace_back();
        Bike& b = in.bikes[i];
        b.id = static_cast<int32_t>(i);
        b.name = kBikes[i].name;
        b.power = kBikes[i].power;
        b.mass = kBikes[i].mass;
        b.maxSpeed = kBikes[i].maxSpeed;
        b.price = kBikes[i].price;
    }
    for (size_t c = 0; c < kChapterNames.size(); ++c) {
        in.chapters.emplace_back();
        Chapter& ch = in.chapters[c];
        ch.id = static_cast<int32_t>(c);
        // Only the first chapter starts open; the first level of every chapter is marked open
        // below, even where its chapter is still closed.
        ch.avaliable = c == 0;
        ch.name = kChapterNames[c];
        for (int l = 0; l < kLevelsPerChapter; ++l) {
            ch.levels.emplace_back();
            Level& lv = ch.levels[static_cast<size_t>(l)];
            lv.id = l;
            lv.avaliable = l == 0;
            lv.scoreGoal = kScoreGoals[c][l];
            // The last level of the last chapter has goals of 7400, 7900 and 8400.
            lv.score2Goal = lv.scoreGoal + 500;
            lv.score3Goal = lv.scoreGoal + 1000;
            lv.distance = LevelDistance(l);
        }
    }
}

