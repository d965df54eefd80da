#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The player's whole persistent record and its progress entries. Plain data: every screen
// reads and writes the fields in place through the save component. The declaration order is
// also the key order of the JSON text (data/save_json.h).

// Progress of one level; entry j of a chapter's `levels` is catalogue level j.
struct ProrgessLevel {
    int32_t id = 0;
    bool avaliable = false;  // unlocked
    bool pass = false;       // won at least once
    int32_t maxScore = 0;    // best score of a won run

    bool operator==(const ProrgessLevel&) const = default;
};

// Progress of one chapter; entry k of the record's `chapters` is catalogue chapter k.
struct ProrgessChapter {
    int32_t id = 0;
    std::string name;        // never set by the game
    bool avaliable = false;  // unlocked (chapter 0 is unlocked by the catalogue instead)
    bool pass = false;       // never set by the game
    std::vector<ProrgessLevel> levels;

    bool operator==(const ProrgessChapter&) const = default;
};

struct Save {
    int32_t chapterSel = 0;
    int32_t levelSel = 0;
    int32_t difficulty = 0;  // traffic difficulty, 1..5
    int32_t adsCount = 0;    // runs started since the last interstitial
    std::string lastRewAds;  // date text of the last rewarded gift; empty when never
    std::string name;
    int32_t suitSel = 0;
    int32_t bikeSel = 0;
    int32_t score = 0;  // total of won level runs
    int32_t coins = 0;
    int32_t bestScore = 0;  // best free-play score
    bool musicOn = false;
    float musicVolume = 0;  // 0..1
    bool soundsOn = false;
    float soundsVolume = 0;  // 0..1
    bool vibraOn = false;
    std::vector<int32_t> gotBikes;  // owned bike ids, sorted after every load
    std::vector<int32_t> gotSuits;  // owned suit ids, sorted after every load
    std::vector<ProrgessChapter> chapters;

    bool operator==(const Save&) const = default;
};

// a + b, stopped at the largest (or smallest) value the record's whole numbers hold: coins and
// the total are added to, and an edited save may stand near the end.
inline int32_t SaturatedAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
