#include "traffic/fp_game_statistic.h"

#include <cmath>
#include <string>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/wheel_pos_colider.h"

void FPGameStatistic::Start() {
    if (FinishPanel) FinishPanel->SetActive(false);
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    wheel = engine().FindComponentWithTag<FWPref>("FW");
    fwp = engine().FindComponentWithTag<WheelPosColider>("FWPos");
    if (!wheel || !fwp) engine().log().Warn("run", "no bike (tags FW, FWPos) in free play; nothing is counted");
    if (fwp) onGround = fwp->onGround;
    if (SV) startBest_ = SV->sv.bestScore;
    body_ = wheel && wheel->motoBody ? wheel->motoBody->GetComponent<MotoBody>() : nullptr;
}

void FPGameStatistic::Update() {
    // The game-over panel tells of a new best: it must already be the player's, whatever is
    // pressed next (or if the app is closed there).
    if (keptAtCrash_ || !body_ || !body_->crashed()) return;
    keptAtCrash_ = true;
    KeepBest();
}

void FPGameStatistic::FixedUpdate() {
    // Without a bike nothing counts, but the label still shows the score.
    Step(wheel && fwp ? SampleBike(*wheel, *fwp) : RideSample{}, engine().fixedDeltaTime());
}

void FPGameStatistic::Step(const RideSample& bike, float dt) {
    // Counting waits until both wheels are down together; after that, jumps and wheelies count
    // too.
    if (bike.frontOnGround && bike.rearOnGround) start = true;
    if (start) {
        // At 150 km/h the factor is 2.5, at standstill 1.
        speedcoef = bike.speed / 100 + 1;
        onGround = bike.frontOnGround;
        score += RidePoints(bike, speedcoef, coef, dt);
    }
    const int32_t r = Rounded();
    // The initial shown_ of -1 differs from a score of 0, so the first step writes the label.
    if (ScoreText && r != shown_) {
        ScoreText->SetText(std::to_string(r));
        shown_ = r;
    }
}

int32_t FPGameStatistic::Rounded() const { return static_cast<int32_t>(std::nearbyint(score)); }

void FPGameStatistic::KeepBest() {
    const int32_t r = Rounded();
    if (SV && r > SV->sv.bestScore) {
        SV->sv.bestScore = r;
        SV->svSave();
    }
}

void FPGameStatistic::Finish() {
    KeepBest();
    engine().LoadScene(kMainMenuScene);
}
