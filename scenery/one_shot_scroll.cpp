/*
 * Scrolls spawned scenery left and keeps its chains going. The base class runs the frame, and the
 * chain members override Passed to ask the spawner they found on start for the next clone. Each
 * overriding Start calls the base one first, since the drive lookup and first speed are set there.
 */
#include "scenery/one_shot_scroll.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "scenery/chain_spawners.h"
#include "scenery/scroll_drive.h"

namespace {

// The spawner of type T on the object with `tag`; logs when there is none, so the chain ends.
template <class T>
T* FindSpawner(const bp::Component& self, const char* tag) {
    bp::GameObject* o = self.engine().FindWithTag(tag);
    T* s = o ? o->GetComponent<T>() : nullptr;
    if (!s)
        self.engine().log().Warn("scenery", "'" + self.gameObject().name() +
                                                "' finds no spawner tagged " + tag +
                                                "; its chain ends here");
    return s;
}

}  // namespace

void OneShotScroll::Start() {
    frontWheel = scenery::FindDriveController(engine());
    speed = scenery::SpeedOf(frontWheel);
}

void OneShotScroll::Update() {
    // Once found, the controller is kept and the lookup stops.
    if (!frontWheel) frontWheel = scenery::LookAgain(*this, warned_);
    speed = scenery::SpeedOf(frontWheel);
    bp::GameObject& o = gameObject();
    const float x = o.position().x;
    // The steps below still use the object, so they rely on Destroy not removing it at once. The
    // flag check avoids a second request.
    if (x <= kDestroyX && !o.destroyRequested()) engine().Destroy(o);
    // Strictly below: with a threshold of 40, x = 40 still waits and 39.9 asks. Clearing count
    // keeps later frames from asking again.
    if (x < static_cast<float>(Threshold()) && count == 1) {
        Passed();
        count = 0;
    }
    scenery::ScrollLeft(o, engine().deltaTime(), speed, speedCf);
}

void ScrollHouse::Start() {
    OneShotScroll::Start();
    hs = FindSpawner<Houses>(*this, "BS");
}

void ScrollHouse::Passed() {
    if (hs) hs->SpawnHouse();
}

void ScrollHouse1::Start() {
    OneShotScroll::Start();
    hs = FindSpawner<Houses>(*this, "BS");
}

void ScrollObject::Start() {
    OneShotScroll::Start();
    obj = FindSpawner<Objects>(*this, "OS");
}

void ScrollObject::Passed() {
    if (obj) obj->SpawnObject();
}

void ScrollObject2::Start() {
    OneShotScroll::Start();
    obj = FindSpawner<Objects2>(*this, "OS2");
}

void ScrollObject2::Passed() {
    if (obj) obj->SpawnObject();
}
