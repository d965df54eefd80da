#pragma once

#include <vector>

#include "data/save_in.h"
#include "engine/component.h"
#include "engine/prefab.h"

namespace bp {
class GameObject;
class Text;
}  // namespace bp
class SaveSystem;

// The garage: chooses, among the owned bikes and suits, the bike to ride and the suit the rider
// wears, and shows the rider in that suit seated on that bike with the bike's name, power and
// top speed. Every step is saved at once; the ride scenes read bikeSel and suitSel.
class GarageCanvas final : public bp::Component {
  public:
    SaveSystem* SV = nullptr;              // found on start by tag "SaveSystem"
    std::vector<Suit> setSuits;            // owned suits, in the order of gotSuits
    std::vector<Bike> setBikes;            // owned bikes, in the order of gotBikes
    std::vector<bp::PrefabRef> bike;       // one template per catalogue bike, by id; scene-set
    std::vector<bp::PrefabRef> rider;      // one template per catalogue suit, by id; scene-set
    bp::GameObject* bikeExist = nullptr;   // the bike shown: the scene's placeholder at first
    bp::GameObject* riderExist = nullptr;  // the rider shown: the scene's placeholder at first
    bp::GameObject* assPos = nullptr;      // the shown bike's seat, grip and peg anchors
    bp::GameObject* handPos = nullptr;
    bp::GameObject* bootPos = nullptr;
    bp::GameObject* ass = nullptr;  // the shown rider's hip, hand and boot targets
    bp::GameObject* hand = nullptr;
    bp::GameObject* boot = nullptr;
    bp::Text* bikeName = nullptr;  // scene-set
    bp::Text* power = nullptr;     // power and top speed, CR LF between; scene-set

    // Where the two clones stand, and the rider's turn on the seat (degrees).
    static constexpr bp::Vec3 kBikeAt{0, -5, 0};
    static constexpr bp::Vec3 kRiderAt{3, -3, 0};
    static constexpr float kRiderTurn = 15;

    void Start() override;
    void NextBike();
    void PrevBike();
    void NextSuit();
    void PrevSuit();

  private:
    void Step(bool bikes, int step);
    void ShowSelection();
};
