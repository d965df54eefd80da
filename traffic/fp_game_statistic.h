#pragma once

#include <cstdint>

#include "engine/component.h"
#include "run/ride_points.h"

namespace bp {
class GameObject;
class Text;
}  // namespace bp
class FWPref;
class MotoBody;
class SaveSystem;
class WheelPosColider;

// Scores a free-play ride by the level run's rule, with no distance, goal or cap, shows the
// score as it grows, and on Finish keeps a new best score and returns to the main menu. Pays
// no coins and adds nothing to the total score. A best score is the player's: it is kept as
// soon as the run ends in a crash, and by a retry, too.
class FPGameStatistic final : public bp::Component {
  public:
    float score = 0;         // points of this run
    bool start = false;      // counting has begun; never cleared
    bool onGround = false;   // front wheel, copied each counted step
    int32_t coef = 1;
    float speedcoef = 1;
    bp::Text* ScoreText = nullptr;           // scene-set
    bp::GameObject* FinishPanel = nullptr;   // scene-set; hidden on start
    SaveSystem* SV = nullptr;                // found on start by tag "SaveSystem"
    FWPref* wheel = nullptr;                 // found on start by tag "FW"
    WheelPosColider* fwp = nullptr;          // found on start by tag "FWPos"

    static constexpr int kMainMenuScene = 0;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // One physics step with the bike as sampled.
    void Step(const RideSample& bike, float dt);
    // Keeps the rounded score as the best one when higher, then loads the main menu.
    void Finish();
    // Stores the rounded score as the best one and saves, when it is higher.
    void KeepBest();
    // This run's score beats the best one the run started with.
    bool NewBest() const { return Rounded() > startBest_; }
    // The score as shown and kept: rounded to the nearest integer, halves to even.
    int32_t Rounded() const;

  private:
    int32_t shown_ = -1;  // the label's number, so the text changes only with it
    int32_t startBest_ = 0;
    const MotoBody* body_ = nullptr;
    bool keptAtCrash_ = false;
};
