/*
 * On start, clones the decoration found in levels at the saved chapterSel, at this object's own
 * position. Without a SaveSystem, or with a chapter outside the list, it logs a warning and places
 * nothing.
 */
#include "menus/level_decorator.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"

void LevelDecorator::Start() {
    bp::GameObject* o = engine().FindWithTag("SaveSystem");
    SV = o ? o->GetComponent<SaveSystem>() : nullptr;
    if (!SV) {
        engine().log().Warn("levels", "no SaveSystem in the scene; no chapter decoration");
        return;
    }
    const int32_t ch = SV->sv.chapterSel;
    if (ch < 0 || ch >= static_cast<int32_t>(levels.size())) {
        engine().log().Warn("levels", "no decoration for chapter " + std::to_string(ch));
        return;
    }
    engine().Instantiate(levels[ch], gameObject().position());
}
