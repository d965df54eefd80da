/*
 * Finds the SaveSystem by tag on start; SV stays null, with a warning logged, when there is none.
 */
#include "menus/name_field.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"

void NameField::Start() {
    SV = nullptr;
    if (bp::GameObject* o = engine().FindWithTag("SaveSystem")) SV = o->GetComponent<SaveSystem>();
    if (!SV) engine().log().Warn("settings", "no SaveSystem in the scene for the name field");
}
