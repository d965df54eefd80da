/*
 * Shows the drive's speed as text; the drive is looked up once, in Start, and while it or the
 * label is null the text is left alone.
 */
#include "riding/speedo.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"

void Speedo::Start() { wheel = engine().FindComponentWithTag<FWPref>("FW"); }

void Speedo::Update() {
    if (wheel && txt) txt->SetText(std::to_string(bp::RoundToInt(wheel->speed)));
}
