#include "scenes/ride_teaching.h"

#include "run/prompt_place.h"
#include "scenes/ride_panels.h"
#include "scenes/ui_builder.h"

namespace bp::build {

namespace {

const Color kHeadline = Color::Rgb(0xFFE27A);
const Color kControl = Color::Rgb(0xFFFFFF);

}  // namespace

RideLessons& MakeRideLessons(Engine& e, GameObject& hud, float preferredX, bool freePlay) {
    // Before the prompt, so each frame's lesson is placed in the same frame.
    auto& lessons = e.CreateObject("RideLessons").AddComponent<RideLessons>();
    lessons.freePlay = freePlay;
    GameObject& box = UiObject(e, hud, "LessonPrompt", kBottomLeft, {0, 0}, {800, 160});
    Text& head = OutlinedText(e, box, "LessonText", 58, kStretch, {0, 0}, {0, 0});
    head.color = kHeadline;
    head.outline = 4;
    Text& control = OutlinedText(e, box, "LessonControl", 44, kStretch, {0, 0}, {0, 0});
    control.color = kControl;
    auto& place = box.AddComponent<PromptPlace>();
    place.lines = {&head, &control};
    place.preferredX = preferredX;
    lessons.prompt = &box;
    lessons.headline = &head;
    lessons.control = &control;
    return lessons;
}

GhostMarker& MakeGhostMarker(Engine& e, GameObject& hud) {
    // A dark tag in the ghost's pale tint, not a button.
    GameObject& plate = MakeImage(e, hud, "GhostMarkerPlate", "", kRight, {-20, 0}, {290, 124});
    auto& img = *plate.GetComponent<Image>();
    img.raycastTarget = false;
    img.color = {0.04f, 0.06f, 0.16f, 0.55f};
    Text& title = OutlinedText(e, plate, "GhostMarkerTitle", 38, kTop, {0, -8}, {270, 50});
    title.color = Color::Rgb(0xD8F3FF);
    Text& lead = OutlinedText(e, plate, "GhostMarkerLead", 46, kBottom, {0, 10}, {270, 60});
    auto& marker = e.CreateObject("GhostMarker").AddComponent<GhostMarker>();
    marker.marker = &plate;
    marker.title = &title;
    marker.lead = &lead;
    return marker;
}

}  // namespace bp::build
