#include "data/save_system.h"

#include <algorithm>

#include "data/catalogue.h"
#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_reading.h"
#include "data/save_status.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace {

SaveStatus::Problem ProblemOf(bp::FileFailure f) {
    switch (f) {
        case bp::FileFailure::NoSpace: return SaveStatus::Problem::SaveNoSpace;
        case bp::FileFailure::NotAllowed: return SaveStatus::Problem::SaveNotAllowed;
        case bp::FileFailure::InTheWay: return SaveStatus::Problem::SaveInTheWay;
        default: return SaveStatus::Problem::SaveFailed;
    }
}

constexpr const char* kAside = ".damaged";  // "<path>.damaged-<n>" keeps a damaged file

// The aside copy that holds exactly `text`, or empty.
std::string CopyOf(const std::string& path, const std::string& text) {
    for (int n = 1; n <= 100000; ++n) {
        const std::string copy = path + kAside + "-" + std::to_string(n);
        if (!bp::PathTaken(copy)) break;
        std::string held;
        if (bp::ReadFile(copy, &held, SaveSystem::kMaxFileBytes) && held == text) return copy;
    }
    return {};
}

// Number of code points of UTF-8 text.
size_t CharacterCount(const std::string& s) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so "Zoë" counts as 3 although it takes 4 bytes.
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
    status_ = engine().FindComponentWithTag<SaveStatus>("SaveStatus");
    if (status_ && status_->unsaved) {
        sv = *status_->unsaved;
        Warn("the last save could not be written; this scene goes on with that record, not the "
             "older file");
    } else if (!LoadFile()) {
        svDefault();  // first start, or a file that could not be used
    }
    if (status_ && status_->fileLocked) locked_ = true;
    if (status_ && locked_) status_->fileLocked = true;
    ready_ = true;

    // A scene that shows no coins or best score sets no label for them.
    ShowCoins();
    if (textScore) textScore->SetText(Labelled("BEST: ", sv.bestScore));

    SetSvIn();
    std::sort(sv.gotBikes.begin(), sv.gotBikes.end());
    std::sort(sv.gotSuits.begin(), sv.gotSuits.end());

    music = nullptr;
    if (bp::GameObject* obj = engine().FindWithTag("Music")) music = obj->GetComponent<MusicControl>();
    if (!music) {
        Warn("no music component on an object tagged \"Music\"; music settings are not applied");
        return;
    }
    // The music object outlives the scene whose save component it met at its own start; from
    // now on it reads this scene's record, not the destroyed one.
    music->FollowSave(this);
}

bool SaveSystem::LoadFile() {
    if (!bp::PathTaken(path)) return false;
    std::string text;
    bp::ReadFailure why = bp::ReadFailure::None;
    if (!bp::ReadFile(path, &text, kMaxFileBytes, &why) && why == bp::ReadFailure::TooLarge) {
        KeepAside("is larger than any save the game writes");
        if (status_) status_->Report(SaveStatus::Problem::LoadDamaged);
        return false;
    }
    if (why != bp::ReadFailure::None) {
        // Perhaps only for now (permissions, a directory in the way): the player's progress
        // may be in there, so it is neither moved nor written over.
        locked_ = true;
        Warn("the save file " + path +
             " cannot be read; the game starts from the default record and writes nothing over "
             "the file until it restarts");
        if (status_) status_->Report(SaveStatus::Problem::LoadUnreadable);
        return false;
    }
    SaveReading reading = ReadSaveText(text);
    if (!reading.record) {
        KeepAside(reading.damage);
        if (status_) status_->Report(SaveStatus::Problem::LoadDamaged);
        return false;
    }
    if (!reading.defaulted.empty()) {
        std::string fields;
        for (const std::string& d : reading.defaulted) fields += (fields.empty() ? "" : "; ") + d;
        std::string error;
        // The next save writes over what could not be read: a copy keeps it, one per file.
        std::string copy = CopyOf(path, text);
        if (copy.empty()) copy = bp::CopyAside(path, kAside, &error);
        Warn("the save file " + path + " holds what the game cannot take as it is (" + fields +
             "); that takes its default and the rest loads; " +
             (copy.empty() ? "the file as it was cannot be copied (" + error + ")"
                           : "the file as it was is kept as " + copy));
    }
    sv = std::move(*reading.record);
    for (const std::string& repair : CheckLoadedSave(sv)) Warn(repair);
    return true;
}

void SaveSystem::KeepAside(const std::string& why) {
    std::string error;
    const std::string aside = bp::MoveAside(path, kAside, &error);
    if (!aside.empty()) {
        Warn("the save file " + path + " " + why + "; it is kept as " + aside +
             " and the game starts from the default record");
        return;
    }
    // Still in its place, it is the only copy of whatever it holds.
    locked_ = true;
    Warn("the save file " + path + " " + why + " and cannot be moved aside (" + error +
         "); the game starts from the default record and writes nothing over the file until it "
         "restarts");
}

// Saves on the way into a pause, not on the way out. On phones the system may end a paused app
// without a quit call, so this can be the last chance to save.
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
    if (locked_) {
        Warn("the save file could not be read when the game started; nothing is written over "
             "it until the game restarts");
        NotSaved(SaveStatus::Problem::SaveLocked);
        return;
    }
    std::string error;
    const auto text = Crypto::Encrypt(SaveToJson(sv), &error);
    if (!text) {
        Warn("cannot encipher the record (" + error + "); the previous file is kept");
        NotSaved(SaveStatus::Problem::SaveFailed);
        return;
    }
    bp::FileFailure failure = bp::FileFailure::None;
    if (!bp::WriteFileAtomic(path, *text, &error, &failure)) {
        Warn("cannot write the save file: " + error + "; the previous file is kept");
        NotSaved(ProblemOf(failure));
        return;
    }
    if (!status_) return;
    status_->unsaved.reset();
    status_->SaveSucceeded();
}

void SaveSystem::NotSaved(SaveStatus::Problem why) {
    if (!status_) return;
    status_->unsaved = sv;
    status_->Report(why);
}

void SaveSystem::svDefault() { ApplyDefaultRecord(sv); }

// A name under 3 characters is ignored and the old one stays: "Al" changes nothing. Nothing is
// written to the file here; that waits for the next svSave.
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
    if (!music->MuteMusic(!on)) Warn("the music object has no audio source to mute");
}

void SaveSystem::checkVibra(bool on) { sv.vibraOn = on; }

void SaveSystem::chekMusicVolume(float value) {
    // The incoming value is ten times the stored volume: 7 becomes 0.7, the default.
    sv.musicVolume = value / 10;
    engine().log().Write("sv new volume " + FloatText(sv.musicVolume));
    if (music)
        music->MusicVolume(sv.musicVolume);
    else
        Warn(
            "no music component; the music volume takes effect in a scene that "
            "has one");
}

// Changes the record alone; unlike the music volume, no playing object is told here.
void SaveSystem::chekSoundsVolume(float value) { sv.soundsVolume = value / 10; }

void SaveSystem::SetSvIn() { FillCatalogue(svIn); }

void SaveSystem::Warn(const std::string& message) { engine().log().Warn("save", message); }
