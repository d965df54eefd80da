#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/prefab.h"

namespace bp {
class Button;
class GameObject;
class Text;
}  // namespace bp
class LocalizationManager;
class MenuSceneManager;
class SaveSystem;
struct Level;

// The level screen of the selected chapter: one level at a time as four lines (chapter name,
// level number, first goal, distance) with a star badge for its best result; browses the
// unlocked levels and starts the shown one.
class LevelSelect final : public bp::Component {
public:
    std::string key;  // scene-set; unused here
    LocalizationManager* localizationManager = nullptr;
    SaveSystem* SV = nullptr;
    bp::Button* play = nullptr;  // scene-set; unused here
    bp::Button* nextLvl = nullptr;
    bp::Button* prevLvl = nullptr;
    bp::Text* text = nullptr;  // the four-line level description
    int32_t index = 0;         // shown level in the selected chapter
    int32_t count = 0;         // levels of the selected chapter
    std::vector<bp::PrefabRef> stars;  // badges for 0..3 stars, each tagged "Star"
    bp::GameObject* starExist = nullptr;
    MenuSceneManager* msm = nullptr;  // starts the run

    void Start() override;
    void NextLvl();
    void PrevLvl();
    void Play();

    // Where the star badge is cloned.
    static constexpr float kBadgeX = 0, kBadgeY = 3;

private:
    void ShowLevel();
    void UpdateNeighbours(bool log);  // steps that follow the shown level's neighbours
    void ShowStars();
    const Level* CatalogueLevel(int32_t i) const;
};
