/*
 * Turns the run's score into the fill of a bar in three parts. Start finds the run statistics and
 * the save by tag and copies the selected level's goals; Update picks the part the score falls in
 * and scales linearly inside it. The flags s1, s2 and s3 latch, so a star does not sound again on
 * later frames.
 */
#include "run/goal.h"

#include <string>

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "run/game_statistic.h"

void Goal::Start() {
    bp::GameObject* o = engine().FindWithTag("GameStatistic");
    gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    o = engine().FindWithTag("SaveSystem");
    SV = o ? o->GetComponent<SaveSystem>() : nullptr;
    if (!gs || !SV) {
        engine().log().Warn("hud", "the goal bar finds no run statistics or save; it stays empty");
        return;
    }
    const int32_t ch = SV->sv.chapterSel, lv = SV->sv.levelSel;
    // The selection is checked against both lists before it is used as an index.
    if (ch >= 0 && ch < static_cast<int32_t>(SV->svIn.chapters.size()) && lv >= 0 &&
        lv < static_cast<int32_t>(SV->svIn.chapters[ch].levels.size())) {
        const Level& level = SV->svIn.chapters[ch].levels[lv];
        goal = level.scoreGoal;
        goal2 = level.score2Goal;
        goal3 = level.score3Goal;
    }
    if (txt) txt->SetText("/" + std::to_string(goal));
    if (progress) progress->fillAmount = 0;
}

void Goal::Update() {
    if (!gs || !progress) return;
    const float S = gs->score;
    float fill = 1;
    if (S < static_cast<float>(goal)) {
        fill = S / static_cast<float>(goal) * star1;
    } else if (S < static_cast<float>(goal2)) {
        // Here goal <= S < goal2, so the divisor is above zero. With goals 100 and 200, a score of
        // 150 fills 0.33 + 0.5 * 0.33 = 0.495.
        fill = star1 + (S - static_cast<float>(goal)) / static_cast<float>(goal2 - goal) * star1;
        if (txt) txt->SetText("/" + std::to_string(goal2));
        if (!s1) {
            AudioManager::PlaySound("Star");
            s1 = true;
        }
    } else if (S < static_cast<float>(goal3)) {
        fill = star2 + (S - static_cast<float>(goal2)) / static_cast<float>(goal3 - goal2) * star1;
        if (txt) txt->SetText("/" + std::to_string(goal3));
        if (!s2) {
            AudioManager::PlaySound("Star");
            s2 = true;
        }
    } else if (!s3) {
        AudioManager::PlaySound("Star");
        s3 = true;
    }
    progress->fillAmount = fill;
}
