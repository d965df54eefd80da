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
    // A dark plate as the ghost's marker has, so the words read over a busy roadside too; it
    // reaches a little past the texts, within the room the prompt keeps clear around them.
    auto& plate = *MakeImage(e, box, "LessonPlate", "", kStretch, {0, 0}, {16, 8}).GetComponent<Image>();
    plate.raycastTarget = false;
    plate.color = {0.04f, 0.06f, 0.16f, 0.55f};
    Text& head = OutlinedText(e, box, "LessonText", 58, kStretch, {0, 0}, {0, 0});
    head.color = kHeadline;
    head.outline = 4;
    Text& control = OutlinedText(e, box, "LessonControl", 48, kStretch, {0, 0}, {0, 0});
    control.color = kControl;
    auto& place = box.AddComponent<PromptPlace>();
    place.lines = {&head, &control};
    place.preferredX = preferredX;
    lessons.prompt = &box;
    lessons.headline = &head;
    lessons.control = &control;
    return lessons;
}

GhostMarker& MakeGhostMarker(Engine& e, GameObject& hud, Ghost::Kind kind, const GhostMarker* above) {
    const bool world = kind == Ghost::Kind::World;
    const std::string name = world ? "WorldMarker" : "GhostMarker";
    // A dark tag in the ghost's tint, not a button.
    GameObject& plate = MakeImage(e, hud, name + "Plate", "", kRight, {-20, 0}, {290, 124});
    auto& img = *plate.GetComponent<Image>();
    img.raycastTarget = false;
    img.color = {0.04f, 0.06f, 0.16f, 0.55f};
    Text& title = OutlinedText(e, plate, name + "Title", 38, kTop, {0, -8}, {270, 50});
    title.color = world ? Color::Rgb(0xFFC94A) : Color::Rgb(0xD8F3FF);
    Text& lead = OutlinedText(e, plate, name + "Lead", 46, kBottom, {0, 10}, {270, 60});
    auto& marker = e.CreateObject(world ? "WorldGhostMarker" : "GhostMarker").AddComponent<GhostMarker>();
    marker.kind = kind;
    marker.above = above;
    if (world) marker.titleKey = "WORLD BEST";
    marker.marker = &plate;
    marker.title = &title;
    marker.lead = &lead;
    return marker;
}

}  // namespace bp::build
