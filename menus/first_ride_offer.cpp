#include "menus/first_ride_offer.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/prefs.h"

namespace {

constexpr const char* kAsked = "asked";
constexpr const char* kSlidesThenPlay = "slides";

}  // namespace

void FirstRideOffer::Start() {
    if (panel) panel->SetActive(false);
}

bool FirstRideOffer::Due() const {
    if (engine().prefs().HasKey(kKey)) return false;
    // Someone who has already won a level (an older install, a restored save) knows the ride.
    const auto* sv = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    if (!sv) return false;
    if (sv->sv.score > 0) return false;
    for (const ProrgessChapter& c : sv->sv.chapters)
        for (const ProrgessLevel& l : c.levels)
            if (l.pass) return false;
    return true;
}

bool FirstRideOffer::asking() const { return panel && panel->activeSelf(); }

void FirstRideOffer::Play() {
    const bool ask = panel && slides && Due();
    // Asked once, whatever the answer (the back key closes it too); a winner is never asked.
    if (!engine().prefs().HasKey(kKey)) engine().prefs().SetString(kKey, kAsked);
    if (ask) {
        panel->SetActive(true);
        return;
    }
    if (play) play();
}

void FirstRideOffer::HowToRide() {
    engine().prefs().SetString(kKey, kSlidesThenPlay);
    if (panel) panel->SetActive(false);
    if (slides) slides();
}

void FirstRideOffer::JustPlay() {
    if (panel) panel->SetActive(false);
    if (play) play();
}

bool FirstRideOffer::TakeSlidesThenPlay(bp::Prefs& prefs) {
    const bool then = prefs.GetString(kKey) == kSlidesThenPlay;
    // Whoever has opened the slides is not offered them again.
    if (prefs.GetString(kKey) != kAsked) prefs.SetString(kKey, kAsked);
    return then;
}
