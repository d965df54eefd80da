#include "scenes/scene_services.h"

#include "audio/audio_manager.h"
#include "audio/music.h"
#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "platform/audio_source.h"
#include "scenes/ui_builder.h"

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

Text& LocalizedLabel(Engine& e, GameObject& parent, const std::string& name, const std::string& key,
                     float fontSize, Vec2 anchor, Vec2 pos, Vec2 size, TextAlign align) {
    const build::Anchor a{anchor, anchor, anchor};
    Text& t = build::MakeText(e, parent, name, "", fontSize, a, pos, size, align);
    auto& lt = t.gameObject().AddComponent<LocalizedText>();
    lt.key = key;
    lt.text = &t;
    return t;
}

}  // namespace bp
