#include "scenes/scene_services.h"

#include "audio/audio_manager.h"
#include "audio/music.h"
#include "data/save_status.h"
#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "platform/audio_source.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

// Over everything, adverts included, and never in the way of a press.
SaveStatus& AddSaveStatus(Engine& e) {
    GameObject& root = build::MakeCanvas(e, "SaveStatus", Canvas::kAboveEverything + 100);
    root.SetTag("SaveStatus");
    GameObject& panel =
        build::MakeImage(e, root, "SaveNotice", "ui/panel_wide.svg", build::kTop, {0, -16}, {1120, 210});
    panel.GetComponent<Image>()->raycastTarget = false;
    Text& title = build::MakeText(e, panel, "SaveNoticeTitle", "", 44, build::kTop, {0, -32}, {1040, 62});
    title.color = Color::Rgb(0xFFD36B);
    Text& reason = build::MakeText(e, panel, "SaveNoticeText", "", 30, build::kBottom, {0, 30}, {1040, 56});
    reason.bold = false;
    auto& status = root.AddComponent<SaveStatus>();
    status.panel = &panel;
    status.title = &title;
    status.notice = &reason;
    return status;
}

}  // namespace

SceneServices AddSceneServices(Engine& e, Text* coinsLabel, Text* scoreLabel) {
    SceneServices s;
    s.saveStatus = &AddSaveStatus(e);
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
