#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
class HingeJoint2D;
}  // namespace bp
class FWPref;
class FPGameStatistic;
class GameStatistic;

// The bike body: hinges the rider to the bike, keeps the rider's seat, hand and foot and the
// front fender in place every frame (the foot goes down when the bike stands), ends the run
// when the body touches an object tagged "BikeOnRoad" (Crash) and pays traffic bonuses.
// Objects a scene lacks (lane buttons in a level, statistics in free play) are skipped.
class MotoBody final : public bp::Component {
  public:
    // Template-set.
    bp::HingeJoint2D* joint = nullptr;    // on this body; its connected body becomes the rider's
    bp::GameObject* assPos = nullptr;     // seat anchor
    bp::GameObject* handPos = nullptr;    // handlebar anchor
    bp::GameObject* bootPos = nullptr;    // footpeg anchor
    bp::GameObject* groundPos = nullptr;  // on the ground beside the bike: the foot at a standstill
    bp::GameObject* FwCenter = nullptr;   // the front wheel's centre, followed by the fender

    // Found on start by tag.
    GameStatistic* gs = nullptr;       // "GameStatistic": the level run's statistics
    FPGameStatistic* fps = nullptr;    // "GameStatistic" in free play: that ride's statistics
    FWPref* frontWheel = nullptr;      // "FW"
    bp::GameObject* rider = nullptr;   // "Rider"
    bp::GameObject* ass = nullptr;     // "Ass"
    bp::GameObject* hand = nullptr;    // "Hand"
    bp::GameObject* boot = nullptr;    // "Boot"
    bp::GameObject* panel = nullptr;   // "GameOver"
    bp::GameObject* Speedo = nullptr;  // "Speedo"
    bp::GameObject* up = nullptr;      // "UpButton"
    bp::GameObject* down = nullptr;    // "DownButton"
    bp::GameObject* wing = nullptr;    // "Wing"

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const bp::Collision2D& c) override;
    // Ends the run: freeze, game-over panel, vibration, "Crash1", engine muted, controls hidden.
    void Crash();
    // A traffic bonus: 100 points to the ride's statistics (level or free play) and "Money".
    void Bonus();

    // Crash has run at least once (for reports).
    bool crashed() const { return crashes_ > 0; }

  private:
    void Place(bp::GameObject* part, const bp::GameObject* anchor);
    int crashes_ = 0;
};
