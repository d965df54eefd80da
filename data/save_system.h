#pragma once

#include <string>

#include "data/save.h"
#include "data/save_in.h"
#include "data/save_reading.h"
#include "data/save_status.h"
#include "engine/component.h"

namespace bp {
class Text;
}
class SaveSystem;

// The background music as the save component drives it (audio/music.h): the record it reads,
// the volume, and the switch.
class MusicControl : public bp::Component {
  public:
    virtual void FollowSave(SaveSystem* save) = 0;
    virtual void MusicVolume(float volume) = 0;
    // False when there is no audio output to mute.
    virtual bool MuteMusic(bool mute) = 0;
};

// The save component of every scene (tag "SaveSystem"): loads the record from the save file
// when the scene starts (before every other component's start), shows coins and best score,
// builds the content catalogue, and writes the record back on request, on pause and on quit.
class SaveSystem final : public bp::Component {
  public:
    // Set in the scene; a scene that shows neither leaves them unset.
    bp::Text* textCoins = nullptr;  // "$<coins>"
    bp::Text* textScore = nullptr;  // "BEST: <bestScore>"
    Save sv;
    SaveIn svIn;
    std::string path;        // the save file; set at start
    MusicControl* music = nullptr;  // the background music; found at start

    int ExecutionOrder() const override { return kFirst; }
    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    // Writes the whole record to `path`, replacing the old file atomically; a failure is
    // logged, told to the player and leaves the old file as it was, and the record goes on to
    // the next scene in memory until a save succeeds. Nothing is written while a file that
    // could not be read stands at `path` (until the game restarts).
    void svSave();
    void svDefault();
    void checkName(const std::string& name);
    void checkSound(bool on);
    void checkMusic(bool on);
    void checkVibra(bool on);
    void chekMusicVolume(float value);   // slider 0..10
    void chekSoundsVolume(float value);  // slider 0..10
    void SetSvIn();
    // Writes the coin balance on textCoins (when set), as the start does.
    void ShowCoins();

    // The file name inside the data directory.
    static constexpr const char* kFileName = "Save.json";
    static constexpr size_t kMaxFileBytes = kMaxSaveFileBytes;

  private:
    bool LoadFile();
    void KeepAside(const std::string& why);
    void NotSaved(SaveStatus::Problem why);
    void Warn(const std::string& message);

    bool ready_ = false;   // a record is loaded or defaulted: saving may replace the file
    bool locked_ = false;  // the file could not be read: it must not be replaced
    SaveStatus* status_ = nullptr;  // the session's save status, when the scene has one
};
