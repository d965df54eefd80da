#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/prefab.h"
#include "run/ride_points.h"

namespace bp {
class GameObject;
class Text;
}  // namespace bp
class FWPref;
class LocalizationManager;
class SaveSystem;
class Scenes;
class WheelPosColider;
struct Level;

// Turns a ride of a level into a result: counts distance and points once both wheels have
// touched the ground, ends the run when the level's distance is covered, pays a win, records
// the progress, fills the finish panel and saves. Lives on the object tagged "GameStatistic".
class GameStatistic final : public bp::Component {
public:
    float levelDistance = 0;  // metres
    float distance = 0;       // metres covered
    float score = 0;          // points of this run
    float progress = 0;       // 0..1 of the level
    bool start = false;       // counting has begun; never cleared
    bool onGround = false;    // front wheel, copied each counted step
    int32_t coef = 1;
    float speedcoef = 1;
    int32_t ScoreGoal = 0;   // first goal: the win threshold
    int32_t Score3Goal = 0;  // third goal: the cap of `score`
    int32_t index = 0;       // selected level in its chapter
    int32_t count = 0;       // levels in the selected chapter
    bp::GameObject* starExist = nullptr;

    // Found on start.
    LocalizationManager* localizationManager = nullptr;
    SaveSystem* SV = nullptr;
    FWPref* wheel = nullptr;
    WheelPosColider* fwp = nullptr;

    // Set in the scene.
    bp::GameObject* FinishPanel = nullptr;
    bp::GameObject* InfoText = nullptr;
    bp::Text* ScoreText = nullptr;
    bp::GameObject* Speedo = nullptr;
    bp::GameObject* up = nullptr;
    bp::GameObject* down = nullptr;
    std::vector<bp::PrefabRef> stars;  // entries 1..3: the rating templates, tagged "Star"
    bp::GameObject* next = nullptr;    // next-level button
    bp::GameObject* chaps = nullptr;   // chapters button
    Scenes* sc = nullptr;

    // Where the rating goes on the finish panel, and how much it is enlarged.
    static constexpr bp::Vec3 kStarsAt{7, 15, 0};
    static constexpr bp::Vec3 kChapterStarsAt{0, 3, 0};
    static constexpr float kStarsScale = 3;
    static constexpr int kRideScene = 6;
    static constexpr int32_t kAdsThreshold = 4;

    void Start() override;
    void FixedUpdate() override;

    // One physics step with the bike as sampled.
    void Step(const RideSample& bike, float dt);
    // Ends the run; does nothing once the run has finished.
    void Finish();
    void PlayNext();

    // The run has finished (won or not); it never counts again.
    bool finished() const { return finished_; }
    // `score` as the finish judged and paid it: the finishing step's own points come after.
    float finishScore() const { return finishScore_; }
    // The catalogue level being ridden, or null when the save names none.
    const Level* SelectedLevel() const;

private:
    std::string Localized(const std::string& key) const;
    void Win(int32_t paid, const Level& level);
    void ShowStars(bp::Vec3 at, const Level& level);
    static void Hide(bp::GameObject* o);

    bool finished_ = false;
    float finishScore_ = 0;
};
