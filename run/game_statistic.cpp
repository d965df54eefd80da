/*
 * Runs one level ride from start to payout. Start copies the selected level's goals and length;
 * each physics step samples the bike, and Step adds distance and points once both wheels have been
 * down together. When the distance reaches the level's length, Finish stops time, opens the panel
 * and, if the score meets the goal, hands over to Win, which pays out, records progress and shows
 * the stars. PlayNext selects the following level and moves on. Start must run first, since Win
 * and PlayNext work from the index it stores.
 */
#include "run/game_statistic.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/motor_sound.h"
#include "riding/rw.h"
#include "riding/wheel_pos_colider.h"
#include "run/scenes.h"

void GameStatistic::Hide(bp::GameObject* o) {
    if (o) o->SetActive(false);
}

// Null when there is no save or either selection is out of range, so a caller holding a non-null
// result may index the catalogue with the same selections. The chapter is checked first because
// the level check reads its list.
const Level* GameStatistic::SelectedLevel() const {
    if (!SV) return nullptr;
    const int32_t ch = SV->sv.chapterSel, lv = SV->sv.levelSel;
    const auto& chapters = SV->svIn.chapters;
    if (ch < 0 || ch >= static_cast<int32_t>(chapters.size())) return nullptr;
    if (lv < 0 || lv >= static_cast<int32_t>(chapters[ch].levels.size())) return nullptr;
    return &chapters[ch].levels[lv];
}

std::string GameStatistic::Localized(const std::string& key) const {
    return localizationManager ? localizationManager->GetLocalizedValue(key) : key;
}

void GameStatistic::Start() {
    localizationManager = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    Hide(FinishPanel);
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    wheel = engine().FindComponentWithTag<FWPref>("FW");
    fwp = engine().FindComponentWithTag<WheelPosColider>("FWPos");
    if (!wheel || !fwp) engine().log().Warn("run", "no bike (tags FW, FWPos) in the scene; nothing is counted");
    if (fwp) onGround = fwp->onGround;

    const Level* level = SelectedLevel();
    if (!level) {
        engine().log().Warn("run", "the selected level is not in the catalogue; the run never finishes");
        // Makes the finish unreachable: no finite distance reaches infinity, and 1 / infinity
        // keeps progress at 0.
        levelDistance = INFINITY;
        return;
    }
    ScoreGoal = level->scoreGoal;
    Score3Goal = level->score3Goal;
    levelDistance = static_cast<float>(level->distance);
    index = SV->sv.levelSel;
    count = static_cast<int32_t>(SV->svIn.chapters[SV->sv.chapterSel].levels.size());
}

void GameStatistic::FixedUpdate() {
    if (!wheel || !fwp) return;
    Step(SampleBike(*wheel, *fwp), engine().fixedDeltaTime());
}

void GameStatistic::Step(const RideSample& bike, float dt) {
    // Latches, so a wheelie that lifts the front later does not stop the count.
    if (bike.frontOnGround && bike.rearOnGround) start = true;
    if (start) {
        // 1.5 at 50 km/h, 2 at 100.
        speedcoef = bike.speed / 100 + 1;
        onGround = bike.frontOnGround;
        // Dividing km/h by 3.6 gives m/s: 36 km/h for 0.02 s adds 0.2 m.
        distance += bike.speed * dt / 3.6f;
        progress = std::min((1 / levelDistance) * distance, 1.0f);
        if (distance >= levelDistance) {
            distance = levelDistance;
            Finish();
        }
        score += RidePoints(bike, speedcoef, coef, dt);
    }
    // Points beyond the three-star goal are not kept, which also bounds what Finish pays.
    if (score >= static_cast<float>(Score3Goal)) score = static_cast<float>(Score3Goal);
}

void GameStatistic::Finish() {
    // A run finishes once: it pays once and its panel stays as it was filled.
    if (finished_) return;
    // Needed because the distance stays at the level's length, so a further Step would call Finish
    // again.
    finished_ = true;
    // Kept apart because Step still adds its own points to score after Finish returns.
    finishScore_ = score;

    engine().SetTimeScale(0);
    motorSound::MotorMute();
    if (FinishPanel) FinishPanel->SetActive(true);
    Hide(InfoText);
    Hide(Speedo);
    Hide(up);
    Hide(down);
    if (wheel && wheel->gas) Hide(&wheel->gas->gameObject());
    if (wheel && wheel->brake) Hide(&wheel->brake->gameObject());

    // Whole points only: 149.9 pays 149, while the goal below is tested against the untruncated
    // score.
    const auto paid = static_cast<int32_t>(std::trunc(score));
    const Level* level = SelectedLevel();
    if (!SV || !level) {
        engine().log().Warn("run", "no save or level; the finish records nothing");
        return;
    }
    if (score >= static_cast<float>(ScoreGoal)) {
        Win(paid, *level);
        SV->svSave();
        return;
    }
    if (ScoreText) ScoreText->SetText(Localized("LEVEL NOT COMPLITED!"));
    AudioManager::PlaySound("FinishFail");
    // A lost level offers no way on from the panel, and its progress entry is not touched.
    Hide(next);
    Hide(chaps);
    SV->svSave();
}

void GameStatistic::Win(int32_t paid, const Level& level) {
    Save& sv = SV->sv;
    sv.score = SaturatedAdd(sv.score, paid);
    sv.coins = SaturatedAdd(sv.coins, paid);
    AudioManager::PlaySound("FinishWin");
    const std::string p = std::to_string(paid);
    if (ScoreText) ScoreText->SetText("Level Complited! \r\n$" + p + "\r\n");
    if (SV->textCoins) SV->textCoins->SetText("$" + std::to_string(sv.coins));
    if (SV->textScore) SV->textScore->SetText("SCORE: " + std::to_string(sv.score));

    const int32_t ch = sv.chapterSel;
    // Progress entries sit at their catalogue positions; the first win of a chapter adds its
    // entry (and any missing before it, which only a damaged record lacks).
    while (static_cast<int32_t>(sv.chapters.size()) <= ch) {
        sv.chapters.emplace_back();
        sv.chapters.back().id = static_cast<int32_t>(sv.chapters.size()) - 1;
    }
    auto& L = sv.chapters[ch].levels;
    // Fills the gap up to, but not including, the level won: with index 3 and one entry, ids 1 and
    // 2 are added. The branches below rely on there being at least index entries.
    if (static_cast<int32_t>(L.size()) < index) {
        engine().log().Warn("run", "progress of chapter " + std::to_string(ch) + " ends before level " +
                                       std::to_string(index) + "; the missing entries are added locked");
        while (static_cast<int32_t>(L.size()) < index) {
            L.emplace_back();
            L.back().id = static_cast<int32_t>(L.size()) - 1;
        }
    }

    // Every level but the chapter's last: with 10 levels, indexes 0 to 8. The win also opens the
    // level after it, so that one must exist.
    if (index <= count - 2) {
        Hide(chaps);
        // Both L[index] and L[index + 1] are written below: with index 3, four entries need one
        // more and three entries need two.
        if (static_cast<int32_t>(L.size()) == index + 1) {
            L.emplace_back();
        } else if (static_cast<int32_t>(L.size()) == index) {
            L.emplace_back();
            L.emplace_back();
        }
        // Taken only after the list has grown, since appending can move the elements and leave
        // earlier references dangling.
        ProrgessLevel& won = L[index];
        won.avaliable = true;
        won.pass = true;
        won.id = index;
        // A weaker replay keeps the earlier record.
        if (score > static_cast<float>(won.maxScore)) won.maxScore = paid;
        ProrgessLevel& opened = L[index + 1];
        opened.avaliable = true;
        opened.id = index + 1;
        if (ScoreText)
            ScoreText->SetText(Localized("LEVEL") + " " + std::to_string(sv.levelSel + 1) + " " +
                               Localized("LCOMPLITED!") + p + "\r\n");
        if (won.pass) ShowStars(kStarsAt, level);
    }
    if (index == count - 1) {
        if (static_cast<int32_t>(L.size()) == index + 1) {
            ProrgessLevel& last = L[index];
            last.pass = true;
            const std::string& name = SV->svIn.chapters[ch].name;
            if (ScoreText)
                ScoreText->SetText(Localized("CHAPTER") + " " + Localized(name) + " " +
                                   Localized("CHCOMPLITED!") + p + "\r\n");
            Hide(next);
            if (score > static_cast<float>(last.maxScore)) last.maxScore = paid;
        }
        if (index < static_cast<int32_t>(L.size()) && L[index].pass) {
            // On the chapter's last level a three-star rating is placed at a position of its own.
            const bool three = score >= static_cast<float>(level.score3Goal);
            ShowStars(three ? kChapterStarsAt : kStarsAt, level);
        }
    }
}

void GameStatistic::ShowStars(bp::Vec3 at, const Level& level) {
    size_t n = 1;
    if (score >= static_cast<float>(level.score3Goal))
        n = 3;
    else if (score >= static_cast<float>(level.score2Goal))
        n = 2;
    // Templates are indexed by star count, so three stars need at least four slots. A missing one
    // costs only the display, as pay and progress are already set by then.
    if (n >= stars.size() || !stars[n]) {
        engine().log().Warn("run", "no star rating template " + std::to_string(n));
        return;
    }
    engine().Instantiate(stars[n], at);
    starExist = engine().FindWithTag("Star");
    if (starExist) starExist->SetLocalScale({kStarsScale, kStarsScale, 0});
}

void GameStatistic::PlayNext() {
    if (!SV) return;
    Save& sv = SV->sv;
    sv.levelSel = index + 1;
    sv.adsCount = SaturatedAdd(sv.adsCount, 1);
    SV->svSave();
    // Below the threshold the ride loads at once. From the threshold on the ad break takes over,
    // or the ride still loads when sc is null. The raised count was saved first, so it does not
    // depend on which way this goes.
    if (sv.adsCount < kAdsThreshold) {
        engine().LoadScene(kRideScene);
        return;
    }
    if (sc)
        sc->AdBreak();
    else
        engine().LoadScene(kRideScene);
}
