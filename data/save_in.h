#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The built-in content catalogue, filled by SaveSystem::SetSvIn in every scene and never
// saved. In every list an entry's `id` equals its position; the save record's selections and
// owned ids are positions into these lists.

struct Bike {
    int32_t id = 0;
    std::string name;        // shown as is, not a localization key
    int32_t power = 0;       // drive power
    int32_t mass = 0;        // mass figure of the drive
    int32_t maxSpeed = 0;    // km/h
    int32_t price = 0;       // coins
    bool avaliable = false;  // unused
};

struct Suit {
    int32_t id = 0;
    std::string color;  // localization key of the colour name
    int32_t price = 0;  // coins
};

struct Level {
    int32_t id = 0;
    bool avaliable = false;  // raised from the progress by the level screen
    bool pass = false;       // unused
    int32_t scoreGoal = 0;   // win threshold, first star
    int32_t score2Goal = 0;  // second star
    int32_t score3Goal = 0;  // third star and the cap of a run's score
    int32_t distance = 0;    // metres
};

struct Chapter {
    int32_t id = 0;
    bool avaliable = false;  // raised from the progress by the chapter screen
    bool pass = false;       // unused
    std::string name;        // localization key
    std::vector<Level> levels;
};

struct SaveIn {
    std::vector<Bike> bikes;
    std::vector<Suit> suits;
    std::vector<Chapter> chapters;
};
