#include "data/save_system.h"

#include <algorithm>
#include <array>

#include "audio/music.h"
#include "data/crypto.h"
#include "data/save_json.h"
#include "platform/audio_source.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

// ---- the content catalogue

struct BikeRow {
    const char* name;
    int32_t maxSpeed;  // km/h
    int32_t power;
    int32_t mass;
    int32_t price;  // coins
};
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
constexpr int32_t LevelDistance(int level) { return 1000 + 500 * level; }  // metres

// ---- the default record

constexpr int32_t kDefaultBike = 3;  // "DIRT 400"
constexpr int32_t kDefaultSuit = 0;  // "BLACK"
constexpr int32_t kMinDifficulty = 1;
constexpr int32_t kMaxDifficulty = 5;

bool Owns(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Number of code points of UTF-8 text.
size_t CharacterCount(const std::string& s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// "$" + 12 -> "$12". (Appending, not `literal + string`, which trips a false -Wrestrict of
// GCC 12 at -O2.)
std::string Labelled(const char* label, int32_t value) {
    std::string text = label;
    text += std::to_string(value);
    return text;
}

}  // namespace

void SaveSystem::ShowCoins() {
    if (textCoins) textCoins->SetText(Labelled("$", sv.coins));
}

void SaveSystem::Start() {
    path = bp::JoinPath(engine().device().dataDir(), kFileName);
    if (!LoadFile()) svDefault();  // first start, or a file that had to be set aside
    ready_ = true;

    if (textCoins)
        ShowCoins();
    else
        Warn("textCoins is not set; the coin balance is not shown");
    if (textScore)
        textScore->SetText(Labelled("BEST: ", sv.bestScore));
    else
        Warn("textScore is not set; the best score is not shown");

    SetSvIn();
    std::sort(sv.gotBikes.begin(), sv.gotBikes.end());
    std::sort(sv.gotSuits.begin(), sv.gotSuits.end());

    music = nullptr;
    if (bp::GameObject* obj = engine().FindWithTag("Music")) music = obj->GetComponent<Music>();
    if (!music) {
        Warn("no music component on an object tagged \"Music\"; music settings are not applied");
        return;
    }
    // The music object outlives the scene whose save component it met at its own start; from
    // now on it reads this scene's record, not the destroyed one.
    music->SV = this;
}

bool SaveSystem::LoadFile() {
    if (!bp::FileExists(path)) return false;
    std::string text;
    if (!bp::ReadFile(path, &text)) {
        KeepAside("cannot be read");
        return false;
    }
    std::string error;
    const auto json = Crypto::Decrypt(text, &error);
    if (!json) {
        KeepAside("cannot be deciphered (" + error + ")");
        return false;
    }
    auto record = SaveFromJson(*json, &error);
    if (!record) {
        KeepAside("does not hold a save record (" + error + ")");
        return false;
    }
    sv = std::move(*record);
    BringIntoRange();
    return true;
}

void SaveSystem::KeepAside(const std::string& why) {
    std::string error;
    const std::string aside = bp::MoveAside(path, ".damaged", &error);
    if (!aside.empty())
        Warn("the save file " + path + " " + why + "; it is kept as " + aside +
             " and the game starts from the default record");
    else
        Warn("the save file " + path + " " + why + " and cannot be moved aside (" + error +
             "); the game starts from the default record");
}

// Hand-edited or old files may hold ids the catalogue or the owned lists do not
// have; every screen uses them as positions, so they are brought into range
// here.
void SaveSystem::BringIntoRange() {
    const auto dropUnknown = [&](std::vector<int32_t>& ids, size_t count, const char* field) {
        const size_t before = ids.size();
        std::erase_if(ids, [&](int32_t id) { return id < 0 || static_cast<size_t>(id) >= count; });
        if (ids.size() != before)
            Warn(std::string(field) + " held ids the game does not have; they are dropped");
    };
    dropUnknown(sv.gotBikes, kBikes.size(), "gotBikes");
    dropUnknown(sv.gotSuits, kSuitColors.size(), "gotSuits");

    if (sv.gotBikes.empty()) svDefault();  // a record without bikes starts over (coins too)
    if (sv.gotSuits.empty()) {
        Warn("gotSuits is empty; the default suit is given back");
        sv.gotSuits.push_back(kDefaultSuit);
    }
    if (!Owns(sv.gotBikes, sv.bikeSel)) {
        const int32_t first = *std::min_element(sv.gotBikes.begin(), sv.gotBikes.end());
        Warn("bikeSel " + std::to_string(sv.bikeSel) + " is not an owned bike; bike " +
             std::to_string(first) + " is selected");
        sv.bikeSel = first;
    }
    if (!Owns(sv.gotSuits, sv.suitSel)) {
        const int32_t first = *std::min_element(sv.gotSuits.begin(), sv.gotSuits.end());
        Warn("suitSel " + std::to_string(sv.suitSel) + " is not an owned suit; suit " +
             std::to_string(first) + " is selected");
        sv.suitSel = first;
    }

    // A chapter is entered only once its progress entry exists (chapter 0 needs
    // none), and the level finish appends at most the entry at chapterSel.
    const int32_t lastChapter = std::min(static_cast<int32_t>(kChapterNames.size()) - 1,
                                         static_cast<int32_t>(sv.chapters.size()));
    const auto clamp = [&](int32_t& v, int32_t lo, int32_t hi, const char* field) {
        const int32_t c = std::clamp(v, lo, hi);
        if (c == v) return;
        Warn(std::string(field) + " " + std::to_string(v) + " is out of range; " +
             std::to_string(c) + " is used");
        v = c;
    };
    clamp(sv.chapterSel, 0, lastChapter, "chapterSel");
    clamp(sv.levelSel, 0, kLevelsPerChapter - 1, "levelSel");
    clamp(sv.difficulty, kMinDifficulty, kMaxDifficulty, "difficulty");
}

void SaveSystem::OnApplicationPause(bool pause) {
    if (pause) svSave();
}

void SaveSystem::OnApplicationQuit() { svSave(); }

void SaveSystem::svSave() {
    // Before the start the record is a blank one; writing it would wipe the
    // player's file.
    if (!ready_) {
        Warn("the record is not loaded yet; nothing is saved");
        return;
    }
    std::string error;
    const auto text = Crypto::Encrypt(SaveToJson(sv), &error);
    if (!text) {
        Warn("cannot encipher the record (" + error + "); the previous file is kept");
        return;
    }
    if (!bp::WriteFileAtomic(path, *text, &error))
        Warn("cannot write the save file: " + error + "; the previous file is kept");
}

void SaveSystem::svDefault() {
    sv.chapterSel = 0;
    sv.coins = 0;
    sv.levelSel = 0;
    sv.difficulty = 5;
    sv.name = "Player";
    sv.musicOn = true;
    sv.musicVolume = 0.7f;
    sv.soundsOn = true;
    sv.soundsVolume = 0.7f;
    sv.vibraOn = true;
    sv.bikeSel = kDefaultBike;
    sv.suitSel = kDefaultSuit;
    sv.gotBikes.push_back(kDefaultBike);
    sv.gotSuits.push_back(kDefaultSuit);
}

void SaveSystem::checkName(const std::string& name) {
    if (!name.empty() && CharacterCount(name) >= 3) sv.name = name;
}

void SaveSystem::checkSound(bool on) { sv.soundsOn = on; }

void SaveSystem::checkMusic(bool on) {
    sv.musicOn = on;
    if (!music) {
        Warn(
            "no music component; the music switch takes effect in a scene that "
            "has one");
        return;
    }
    if (auto* source = music->gameObject().GetComponent<bp::AudioSource>())
        source->SetMute(!on);
    else
        Warn("the music object has no audio source to mute");
}

void SaveSystem::checkVibra(bool on) { sv.vibraOn = on; }

void SaveSystem::chekMusicVolume(float value) {
    sv.musicVolume = value / 10;
    engine().log().Write("sv new volume " + FloatText(sv.musicVolume));
    if (music)
        music->MusicVolume(sv.musicVolume);
    else
        Warn(
            "no music component; the music volume takes effect in a scene that "
            "has one");
}

void SaveSystem::chekSoundsVolume(float value) { sv.soundsVolume = value / 10; }

void SaveSystem::SetSvIn() {
    // Each entry is appended, then filled at its own position.
    for (size_t i = 0; i < kSuitColors.size(); ++i) {
        svIn.suits.emplace_back();
        Suit& s = svIn.suits[i];
        s.id = static_cast<int32_t>(i);
        s.color = kSuitColors[i];
        s.price = kSuitPrice;
    }
    for (size_t i = 0; i < kBikes.size(); ++i) {
        svIn.bikes.emplace_back();
        Bike& b = svIn.bikes[i];
        b.id = static_cast<int32_t>(i);
        b.name = kBikes[i].name;
        b.power = kBikes[i].power;
        b.mass = kBikes[i].mass;
        b.maxSpeed = kBikes[i].maxSpeed;
        b.price = kBikes[i].price;
    }
    for (size_t c = 0; c < kChapterNames.size(); ++c) {
        svIn.chapters.emplace_back();
        Chapter& ch = svIn.chapters[c];
        ch.id = static_cast<int32_t>(c);
        ch.avaliable = c == 0;
        ch.name = kChapterNames[c];
        for (int l = 0; l < kLevelsPerChapter; ++l) {
            ch.levels.emplace_back();
            Level& lv = ch.levels[static_cast<size_t>(l)];
            lv.id = l;
            lv.avaliable = l == 0;
            lv.scoreGoal = kScoreGoals[c][l];
            lv.score2Goal = lv.scoreGoal + 500;
            lv.score3Goal = lv.scoreGoal + 1000;
            lv.distance = LevelDistance(l);
        }
    }
}

void SaveSystem::Warn(const std::string& message) { engine().log().Warn("save", message); }
