#include "menus/garage_canvas.h"

#include <string>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace {

// Position of the first entry with this id, or -1.
template <class Item>
int PositionOf(const std::vector<Item>& list, int32_t id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return -1;
}

// The position after a step from p (-1 when the selection is not in the list): next wraps
// from the last entry to the first, previous from the first to the last; from -1, next gives
// the first entry and previous the last.
int Stepped(int p, int step, int n) {
    int q = p + step;
    if (q > n - 1) q = 0;
    if (q < 0) q = n - 1;
    return q;
}

void MoveOnto(bp::GameObject* target, const bp::GameObject* anchor) {
    if (!target || !anchor) return;
    const bp::Vec2 p = anchor->position().xy();
    target->SetPosition({p.x, p.y, target->position().z});
}

}  // namespace

void GarageCanvas::Start() {
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    if (!SV) {
        engine().log().Warn("garage", "no SaveSystem in the scene; the garage stays empty");
        return;
    }
    // Ids outside the catalogue are skipped: they name no item to show.
    for (int32_t id : SV->sv.gotSuits)
        if (id >= 0 && id < static_cast<int32_t>(SV->svIn.suits.size()))
            setSuits.push_back(SV->svIn.suits[id]);
    for (int32_t id : SV->sv.gotBikes)
        if (id >= 0 && id < static_cast<int32_t>(SV->svIn.bikes.size()))
            setBikes.push_back(SV->svIn.bikes[id]);
    ShowSelection();
}

void GarageCanvas::NextBike() { Step(true, 1); }
void GarageCanvas::PrevBike() { Step(true, -1); }
void GarageCanvas::NextSuit() { Step(false, 1); }
void GarageCanvas::PrevSuit() { Step(false, -1); }

void GarageCanvas::Step(bool bikes, int step) {
    if (!SV) return;
    const int n = static_cast<int>(bikes ? setBikes.size() : setSuits.size());
    if (n == 0) {
        engine().log().Warn("garage", std::string("no owned ") + (bikes ? "bikes" : "suits") +
                                          " to choose from; the choice stays");
        return;
    }
    int32_t& sel = bikes ? SV->sv.bikeSel : SV->sv.suitSel;
    const int p = bikes ? PositionOf(setBikes, sel) : PositionOf(setSuits, sel);
    const int q = Stepped(p, step, n);
    sel = bikes ? setBikes[q].id : setSuits[q].id;
    SV->svSave();
    ShowSelection();
}

void GarageCanvas::ShowSelection() {
    bp::Engine& e = engine();
    // At once, so that the lookups by tag below find only the new clones.
    if (riderExist) e.DestroyImmediate(*riderExist);
    if (bikeExist) e.DestroyImmediate(*bikeExist);
    riderExist = bikeExist = nullptr;
    assPos = handPos = bootPos = ass = hand = boot = nullptr;

    const int32_t b = SV->sv.bikeSel, s = SV->sv.suitSel;
    const bool bikeKnown = b >= 0 && b < static_cast<int32_t>(SV->svIn.bikes.size()) &&
                           b < static_cast<int32_t>(bike.size());
    const bool suitKnown = s >= 0 && s < static_cast<int32_t>(rider.size());
    if (!bikeKnown || !suitKnown)
        e.log().Warn("garage", "the save selects bike " + std::to_string(b) + " and suit " +
                                   std::to_string(s) + ", and not every one of them exists");

    if (bikeKnown) {
        e.Instantiate(bike[b], kBikeAt);
        bikeExist = e.FindWithTag("bikeExist");
        const Bike& shown = SV->svIn.bikes[b];
        if (bikeName) bikeName->SetText(shown.name);
        if (power)
            power->SetText(std::to_string(shown.power) + "\r\n" + std::to_string(shown.maxSpeed));
    }
    if (suitKnown) e.Instantiate(rider[s], kRiderAt);
    riderExist = e.FindWithTag("Rider");
    if (riderExist) riderExist->SetRotation(kRiderTurn);

    assPos = e.FindWithTag("assPos");
    handPos = e.FindWithTag("handPos");
    bootPos = e.FindWithTag("bootPos");
    ass = e.FindWithTag("Ass");
    hand = e.FindWithTag("Hand");
    boot = e.FindWithTag("Boot");
    MoveOnto(ass, assPos);
    MoveOnto(hand, handPos);
    MoveOnto(boot, bootPos);
}
