/*
 * Creates the objects behind saving, localization, sound and music for one scene, and hands back
 * pointers to the components callers use. The save notice is built first, as its own canvas with a
 * panel and two texts wired into SaveStatus. Music gets an object too but is not part of the
 * returned struct.
 */
#include "scenes/scene_services.h"

#include "audio/audio_manager.h"
#include "audio/music.h"
#include "data/save_status.h"
#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "engine/audio_source.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

// The text boxes derive from this size: both are 598 wide, and the reason gets 190 - 92 = 98 of
// height.
constexpr Vec2 kNoticeSize{610, 190};

// Over everything, adverts included, and never in the way of a press. Every line is at
// least 12 px tall on the smallest window (a third of the reference size).
SaveStatus& AddSaveStatus(Engine& e) {
    GameObject& root = build::MakeCanvas(e, "SaveStatus", Canvas::kAboveEverything + 100);
    root.SetTag("SaveStatus");
    GameObject& panel = build::MakeImage(e, root, "SaveNotice", "ui/panel_wide.svg", build::kTop,
                                         {0, -12}, kNoticeSize);
    panel.GetComponent<Image>()->raycastTarget = false;
    Text& title = build::MakeText(e, panel, "SaveNoticeTitle", "", 40, build::kTop, {0, -18},
                                  {kNoticeSize.x - 12, 50});
    title.color = Color::Rgb(0xFFD36B);
    Text& reason = build::MakeText(e, panel, "SaveNoticeText", "", 36, build::kBottom, {0, 14},
                                   {kNoticeSize.x - 12, kNoticeSize.y - 92});
    reason.bold = false;
    // Sits on the root, while its pointers refer to the panel and texts below it in the same
    // canvas.
    auto& status = root.AddComponent<SaveStatus>();
    status.panel = &panel;
    status.title = &title;
    status.notice = &reason;
    return status;
}

}  // namespace

// Makes new objects on each call without looking for existing ones, so call it once per scene. The
// labels are only stored here, never dereferenced.
SceneServices AddSceneServices(Engine& e, Text* coinsLabel, Text* scoreLabel) {
    SceneServices s;
    s.saveStatus = &AddSaveStatus(e);
    GameObject& saveObj = e.CreateObject("SaveSystem");
    saveObj.SetTag("SaveSystem");
    s.save = &saveObj.AddComponent<SaveSystem>();
    // Assigned after AddComponent returns, so code run while the component is being added cannot
    // see the labels yet.
    s.save->textCoins = coinsLabel;
    s.save->textScore = scoreLabel;

    GameObject& locObj = e.CreateObject("LocalizationManager");
    locObj.SetTag("LocalizationManager");
    s.localization = &locObj.AddComponent<LocalizationManager>();

    GameObject& sfx = e.CreateObject("AudioManager");
    sfx.AddComponent<AudioSource>();
    s.audio = &sfx.AddComponent<AudioManager>();

    // The source is set to loop and given its clip before Music is added.
    GameObject& musicObj = e.CreateObject("Music");
    musicObj.SetTag("Music");
    auto& src = musicObj.AddComponent<AudioSource>();
    src.loop = true;
    src.LoadClip("Sounds/Music.ogg", /*stream=*/true);
    musicObj.AddComponent<Music>();
    return s;
}

}  // namespace bp
