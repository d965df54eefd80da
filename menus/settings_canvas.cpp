#include "menus/settings_canvas.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

void SettingsCanvas::Start() {
    SV = nullptr;
    if (bp::GameObject* o = engine().FindWithTag("SaveSystem")) SV = o->GetComponent<SaveSystem>();
    if (!SV) {
        engine().log().Warn("settings",
                            "no SaveSystem in the scene; the controls keep their looks");
        return;
    }
    const Save& s = SV->sv;
    if (placeholder) placeholder->SetText(s.name);
    // A control set to a value it does not show raises its change event, so the bound setter
    // runs with the value just read (and the music volume is applied once more).
    if (sound) sound->SetIsOn(s.soundsOn);
    if (music) music->SetIsOn(s.musicOn);
    if (vibra) vibra->SetIsOn(s.vibraOn);
    if (musicVolume) musicVolume->SetValue(s.musicVolume * 10);
    if (soundsVolume) soundsVolume->SetValue(s.soundsVolume * 10);
}

void SettingsCanvas::OnDestroy() {
    if (SV && started()) SV->svSave();
}
