/*
 * Builds the first-ride choice as a full-canvas veil holding a box with a title and two buttons.
 * The callbacks are moved into the offer component, and the buttons call its methods rather than
 * the callbacks directly.
 */
#include "scenes/first_ride_panel.h"

#include <utility>

#include "engine/ui.h"
#include "localization/localized_text.h"
#include "scenes/ui_builder.h"

namespace bp::build {

namespace {

LocalizedText& ButtonText(Button& b) {
    // The label is looked up by the button's own name plus "Label", so renaming either object
    // breaks the lookup.
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

}  // namespace

FirstRideOffer& MakeFirstRideOffer(Engine& e, std::function<void()> play,
                                   std::function<void()> slides) {
    auto& offer = e.CreateObject("FirstRideOffer").AddComponent<FirstRideOffer>();
    offer.play = std::move(play);
    offer.slides = std::move(slides);
    GameObject& canvas = MakeCanvas(e, "FirstRideCanvas", 30);
    // A veil that keeps presses off the menu under it.
    GameObject& veil = MakeImage(e, canvas, "FirstRidePanel", "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.6f};
    GameObject& box =
        MakeImage(e, veil, "FirstRideBox", "ui/panel.svg", kCenter, {0, 0}, {1060, 440});
    // The box takes no presses itself, leaving those on its art to the veil behind.
    box.GetComponent<Image>()->raycastTarget = false;
    box.AddComponent<FitInParent>().margin = {30, 30};
    Text& title = MakeText(e, box, "FirstRideTitle", "", 56, kCenter, {0, 180},
                           {960, 80});  // in the header band
    title.outline = 4;
    title.outlineColor = {0, 0, 0, 0.45f};
    title.gameObject().AddComponent<LocalizedText>().key = "FIRST RIDE";
    // Centres at -235 and 235 with width 440 leave 30 units between the buttons.
    Button& howTo = MakeButton(e, box, "HowToRideButton", "", kCenter, {-235, -45}, {440, 140},
                               [&offer] { offer.HowToRide(); });
    ButtonText(howTo).key = "HOW TO RIDE";
    Button& just = MakeButton(
        e, box, "JustPlayButton", "", kCenter, {235, -45}, {440, 140}, [&offer] { offer.JustPlay(); }, false);
    ButtonText(just).key = "JUST PLAY";
    OneLabelSize({&howTo, &just});
    // Box, title and buttons all descend from the veil, so this one object stands for the whole
    // panel.
    offer.panel = &veil;
    return offer;
}

}  // namespace bp::build
