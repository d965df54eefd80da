#include "audio/music.h"

#include "data/save_json.h"
#include "data/save_system.h"
#include "engine/audio_source.h"
#include "engine/engine.h"

void Music::Start() {
    bp::Engine& e = engine();
    bp::GameObject* saveObj = e.FindWithTag("SaveSystem");
    SV = saveObj ? saveObj->GetComponent<SaveSystem>() : nullptr;
    gameObject().DontDestroyOnLoad();
    music = e.FindGameObjectsWithTag("Music");
    // The music object of an earlier scene comes first in the search order, so a newcomer is the
    // second one found and removes itself while the music already playing goes on. It does not
    // start its own copy first: that would sound for a frame, even with the music switched off.
    const bool removed = music.size() > 1 && music[1] == &gameObject();
    auto* source = gameObject().GetComponent<bp::AudioSource>();
    if (!SV) e.log().Warn("audio", "no save component in the scene; the music volume stays");
    if (SV && source) source->SetVolume(SV->sv.musicVolume);
    if (SV) e.log().Write("volume " + FloatText(SV->sv.musicVolume));
    if (source && !removed) source->Play();
    if (music.size() > 1) e.Destroy(*music[1]);
    if (SV) SV->checkMusic(SV->sv.musicOn);
}

bool Music::MuteMusic(bool mute) {
    auto* source = gameObject().GetComponent<bp::AudioSource>();
    if (source) source->SetMute(mute);
    return source != nullptr;
}

void Music::MusicVolume(float volume) {
    if (auto* source = gameObject().GetComponent<bp::AudioSource>()) source->SetVolume(volume);
    if (SV) engine().log().Write("new volume " + FloatText(SV->sv.musicVolume));
}
