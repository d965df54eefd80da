/*
 * Builds the speed and score readout and decides when the ease-off hint is due. Start finds its
 * sources by tag or type, and Update puts 0 in place of a number whose source is absent. The hint
 * goes to the lessons' prompt or into the label, depending on whether lessons were found.
 */
#include "run/info_text.h"

#include <string>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "riding/fw_pref.h"
#include "run/game_statistic.h"
#include "run/ride_lessons.h"

void InfoText::Start() {
    bp::GameObject* o = engine().FindWithTag("FW");
    wheel = o ? o->GetComponent<FWPref>() : nullptr;
    o = engine().FindWithTag("GameStatistic");
    gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    o = engine().FindWithTag("LocalizationManager");
    lang = o ? o->GetComponent<LocalizationManager>() : nullptr;
    lessons = engine().FindObjectOfType<RideLessons>();
    if (text) text->SetText("Газ: \r\nТормоз: \r\nУгол:\r\nСила Удара:");
}

void InfoText::Update() {
    if (!text) return;
    const int speed = bp::RoundToInt(wheel ? wheel->speed : 0.0f);
    const int score = bp::RoundToInt(gs ? gs->score : 0.0f);
    const bool hint = lang && wheel && wheel->onGround && wheel->potencial < easeOffBelow;
    // Rounded values are compared, so a change from 80.1 to 80.3 km/h does not rebuild the label.
    if (shown_ && speed == shownSpeed_ && score == shownScore_ && hint == shownHint_) return;
    shown_ = true;
    shownSpeed_ = speed;
    shownScore_ = score;
    // Taken before shownHint_ is overwritten, or the change would be lost.
    const bool hintChanged = hint != shownHint_;
    shownHint_ = hint;
    std::string s = "SPEED: " + std::to_string(speed) + "\r\nSCORE:" + std::to_string(score);
    if (lessons) {
        // A set hint implies that lang was found; an empty string withdraws it.
        if (hintChanged) lessons->SetHint(hint ? lang->GetLocalizedValue("EASE OFF") : std::string());
    } else if (hint) {
        s += "\r\n" + lang->GetLocalizedValue("EASE OFF");
    }
    text->SetText(std::move(s));
}
