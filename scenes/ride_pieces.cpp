#include "scenes/ride_pieces.h"

#include "platform/physics.h"
#include "platform/ui.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/speedo.h"
#include "scenes/ui_builder.h"

namespace bp::build {

namespace {

// Reference-unit sizes until the pads' starts size them to the screen.
constexpr float kGasSide = 0.7f * 1080;
constexpr float kBrakeSide = 0.4f * 1080;
constexpr float kMargin = 30;
constexpr float kBrakeAnchorHeight = 0.78f;
constexpr float kPadOpacity = 0.45f;

}  // namespace

RidePads MakeRidePads(Engine& e, GameObject* canvas) {
    RidePads pads;
    pads.canvas = canvas ? canvas : &MakeCanvas(e, "PadCanvas", 10);

    GameObject& gas = MakeImage(e, *pads.canvas, "GasPad", "ui/pad_gas.svg", kTopRight,
                                {-kMargin, 0}, {kGasSide, kGasSide});
    gas.SetTag("Gas");
    // See-through, so the road ahead shows under the thumbs.
    gas.GetComponent<Image>()->color = {1, 1, 1, kPadOpacity};
    pads.gas = &gas.AddComponent<DragDrop>();
    pads.gas->touchPad = gas.GetComponent<Image>();

    const Anchor brakeAnchor{{0, kBrakeAnchorHeight}, {0, kBrakeAnchorHeight}, {0, 0.5f}};
    GameObject& brake = MakeImage(e, *pads.canvas, "BrakePad", "ui/pad_brake.svg", brakeAnchor,
                                  {kMargin, 0}, {kBrakeSide, kBrakeSide});
    brake.SetTag("Brake");
    brake.GetComponent<Image>()->color = {1, 1, 1, kPadOpacity};
    pads.brake = &brake.AddComponent<DragDropBr>();
    pads.brake->img = brake.GetComponent<Image>();
    return pads;
}

Speedo& MakeSpeedometer(Engine& e, GameObject& canvas, Vec2 pos, float size) {
    GameObject& dial = MakeImage(e, canvas, "Speedo", "ui/speedo.svg", kBottom, pos, {size, size});
    dial.SetTag("Speedo");
    dial.GetComponent<Image>()->raycastTarget = false;  // never in the way of a pad
    // The number sits in the dial's dark window, in its lower middle.
    Text& number = MakeText(e, dial, "SpeedoText", "0", size * 0.16f, kCenter, {0, -size * 0.15f},
                            {size * 0.36f, size * 0.17f});
    number.color = Color::Rgb(0xFFB347);
    auto& speedo = dial.AddComponent<Speedo>();
    speedo.txt = &number;
    return speedo;
}

BalanceGauge& MakeBalanceGauge(Engine& e, GameObject& canvas, const Anchor& a, Vec2 pos,
                               float size) {
    GameObject& dial =
        MakeImage(e, canvas, "BalanceGauge", "ui/gauge_dial.svg", a, pos, {size, size});
    dial.GetComponent<Image>()->raycastTarget = false;
    auto piece = [&](const char* name, const char* sprite) -> GameObject& {
        GameObject& o = MakeImage(e, dial, name, sprite, kStretch, {0, 0}, {0, 0});
        o.GetComponent<Image>()->raycastTarget = false;
        return o;
    };
    auto& gauge = dial.AddComponent<BalanceGauge>();
    GameObject& glow = piece("GaugeGlow", "ui/gauge_glow.svg");
    glow.SetActive(false);
    gauge.glow = glow.GetComponent<Image>();
    gauge.loopLimit = &piece("GaugeLoopLimit", "ui/gauge_limit.svg");  // stays red over the glow
    gauge.balance = &piece("GaugeBalance", "ui/gauge_balance.svg");
    gauge.needle = &piece("GaugeNeedle", "ui/gauge_needle.svg");
    return gauge;
}

GameObject& MakeRoad(Engine& e, float top, float halfWidth, float depth) {
    // Built as a template so the collider wakes with its size set, inside a scene build or not.
    const Prefab road{"Road", [&](Engine& en) -> GameObject& {
                          GameObject& o = en.CreateObject("Road");
                          o.SetTag("BikeOnRoad");
                          auto& box = o.AddComponent<BoxCollider2D>();
                          box.size = {2 * halfWidth, depth};
                          box.friction = 0.9f;
                          return o;
                      }};
    return e.Instantiate(road, {0, top - depth / 2, 0});
}

}  // namespace bp::build
