#include "scenes/scene_services.h"

#include "audio/audio_manager.h"
#include "audio/music.h"
#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "platform/audio_source.h"

namespace bp {

SceneServices AddSceneServices(Engine& e, Text* coinsLabel, Text* scoreLabel) {
    SceneServices s;
    GameObject& saveObj = e.CreateObject("SaveSystem");
    saveObj.SetTag("SaveSystem");
    s.save = &saveObj.AddComponent<SaveSystem>();
    s.save->textCoins = coinsLabel;
    s.save->textScore = scoreLabel;

    GameObject& locObj = e.CreateObject("LocalizationManager");
    locObj.SetTag("LocalizationManager");
    s.localization = &locObj.AddComponent<LocalizationManager>();

    GameObject& sfx = e.CreateObject("AudioManager");
    sfx.AddComponent<AudioSource>();
    s.audio = &sfx.AddComponent<AudioManager>();

    GameObject& musicObj = e.CreateObject("Music");
    musicObj.SetTag("Music");
    auto& src = musicObj.AddComponent<AudioSource>();
    src.clip = e.audio().LoadClip(e.AssetPath("Sounds/Music.wav"), e.log());
    src.loop = true;
    musicObj.AddComponent<Music>();
    return s;
}

}  // namespace bp
