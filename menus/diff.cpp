/*
 * Steps the saved difficulty by one, limits it, saves and redraws the number. Start shows the
 * stored value as it is; limits apply on a press.
 */
#include "menus/diff.h"

#include <string>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

void Diff::Start() {
    SV = nullptr;
    if (bp::GameObject* o = engine().FindWithTag("SaveSystem")) SV = o->GetComponent<SaveSystem>();
    if (!SV) {
        engine().log().Warn("settings",
                            "no SaveSystem in the scene; the difficulty cannot be changed");
        return;
    }
    Show();
}

void Diff::diffPlus() {
    if (!SV) return;
    SV->sv.difficulty += 1;
    if (SV->sv.difficulty > kMax) SV->sv.difficulty = kMax;
    SV->svSave();
    Show();
}

void Diff::diffMinus() {
    if (!SV) return;
    SV->sv.difficulty -= 1;
    // From 1 the step gives 0, which is raised back to 1.
    if (SV->sv.difficulty <= 0) SV->sv.difficulty = kMin;
    SV->svSave();
    Show();
}

void Diff::Show() {
    // SV is used unchecked, so callers return early when it is null.
    if (text) text->SetText(std::to_string(SV->sv.difficulty));
}
