#include "scenes/ride_pieces.h"

#include <algorithm>
#include <string>

#include "engine/physics.h"
#include "platform/prefs.h"
#include "engine/ui.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/speedo.h"
#include "riding/speedo_needle.h"
#include "riding/pad_setting.h"
#include "localization/localized_text.h"
#include "scenes/pad_look.h"
#include "scenes/ride_panels.h"
#include "scenes/ui_builder.h"

namespace bp::build {

namespace {

// Reference-unit sizes until the pads' starts size them to the screen.
constexpr float kGasSide = 0.7f * 1080;
constexpr float kBrakeSide = 0.4f * 1080;
constexpr float kMargin = 30;
constexpr float kBrakeAnchorHeight = 0.78f;
constexpr float kCaptionSize = 36;  // 12 px on the smallest window

// A square child at (cx, cy) of its square parent, `share` of its side: it follows the parent
// when the pad's start sizes it.
Anchor Share(float cx, float cy, float share) {
    return {{cx - share / 2, cy - share / 2}, {cx + share / 2, cy + share / 2}, {0.5f, 0.5f}};
}

// The compact pad drawn on a touch area, centred at (cx, cy) of it and `share` of its side,
// with its gauge beside it on the side toward the screen's middle (`inward` -1: to the left): a
// dark track, a fill that grows upward and, under it, the localized `caption` saying what it
// measures.
PadLook& DrawPad(Engine& e, GameObject& area, const std::string& sprite, float cx, float cy,
                 float share, float inward, Color fillColor, const char* caption) {
    const Anchor where = Share(cx, cy, share);
    const float near = cx + inward * (share / 2 + 0.015f), far = near + inward * 0.055f;
    auto& touch = *area.GetComponent<Image>();
    touch.color = {1, 1, 1, 0};  // the touch area itself is not drawn
    GameObject& picture = UiObject(e, area, area.name() + "Look", where, {0, 0}, {0, 0});
    auto& img = picture.AddComponent<Image>();
    img.sprite = sprite;
    img.raycastTarget = false;
    const Anchor track{{std::min(near, far), cy - share * 0.4f}, {std::max(near, far), cy + share * 0.4f},
                       {0.5f, 0.5f}};
    GameObject& gauge = UiObject(e, area, area.name() + "Gauge", track, {0, 0}, {0, 0});
    auto& back = gauge.AddComponent<Image>();
    back.color = {0.04f, 0.06f, 0.16f, 0.45f};
    back.raycastTarget = false;
    GameObject& fill = UiObject(e, gauge, area.name() + "Level", kStretch, {0, 0}, {-6, -6});
    auto& level = fill.AddComponent<Image>();
    level.color = fillColor;
    level.raycastTarget = false;
    level.fillMethod = FillMethod::Vertical;
    level.fillAmount = 0;
    LocalizedText& label = OutlinedLabel(e, gauge, area.name() + "Caption", kCaptionSize, kBottom, {0, -6},
                                         {200, kCaptionSize * 1.6f});
    label.key = caption;
    label.gameObject().GetComponent<UiRect>()->pivot = {0.5f, 1};
    auto& look = area.AddComponent<PadLook>();
    look.picture = &img;
    look.level = &level;
    return look;
}

}  // namespace

RidePads MakeRidePads(Engine& e, GameObject* canvas) {
    RidePads pads;
    pads.canvas = canvas ? canvas : &MakeCanvas(e, "PadCanvas", 10);
    const bool swapped = pad_setting::Swapped(e.prefs());
    const pad_setting::Size size = pad_setting::PadSize(e.prefs());
    // Mirrors a share of the width when the pads change sides.
    auto x = [swapped](float share) { return swapped ? 1 - share : share; };

    GameObject& gas = MakeImage(e, *pads.canvas, "GasPad", "ui/pad_gas.svg", swapped ? kTopLeft : kTopRight,
                                {swapped ? kMargin : -kMargin, 0}, {kGasSide, kGasSide});
    gas.SetTag("Gas");
    pads.gas = &gas.AddComponent<DragDrop>();
    pads.gas->touchPad = gas.GetComponent<Image>();
    // The drawn pad sits where a thumb opens the throttle halfway, toward the screen's edge;
    // its gauge on the inner side shows how far the throttle is open.
    const float gasShare = pad_setting::ThrottleShare(size);
    PadLook& gasLook = DrawPad(e, gas, "ui/pad_gas_knob.svg", x(1 - gasShare / 2 - 0.04f), 0.5f, gasShare,
                               swapped ? 1 : -1, Color::Rgb(0xFF9A2E, 0.95f), "HUD THROTTLE");
    gasLook.gas = pads.gas;

    const Anchor brakeAnchor = swapped
        ? Anchor{{1, kBrakeAnchorHeight}, {1, kBrakeAnchorHeight}, {1, 0.5f}}
        : Anchor{{0, kBrakeAnchorHeight}, {0, kBrakeAnchorHeight}, {0, 0.5f}};
    GameObject& brake = MakeImage(e, *pads.canvas, "BrakePad", "ui/pad_brake.svg", brakeAnchor,
                                  {swapped ? -kMargin : kMargin, 0}, {kBrakeSide, kBrakeSide});
    brake.SetTag("Brake");
    pads.brake = &brake.AddComponent<DragDropBr>();
    pads.brake->img = brake.GetComponent<Image>();
    // Centred on the pad's anchor, where a drag starts; the gauge shows how far it went.
    const float brakeShare = pad_setting::BrakeShare(size);
    PadLook& brakeLook = DrawPad(e, brake, "ui/pad_brake_knob.svg", 0.5f, 0.5f, brakeShare, swapped ? -1 : 1,
                                 Color::Rgb(0x7FA8FF, 0.95f), "HUD STOPPIE");
    brakeLook.brake = pads.brake;
    return pads;
}

Speedo& MakeSpeedometer(Engine& e, GameObject& canvas, Vec2 pos, float size) {
    GameObject& dial = MakeImage(e, canvas, "Speedo", "ui/speedo.svg", kBottom, pos, {size, size});
    dial.SetTag("Speedo");
    dial.GetComponent<Image>()->raycastTarget = false;  // never in the way of a pad
    // The needle turns about the dial's centre, under the window the number is written in.
    auto piece = [&](const char* name, const char* sprite) -> GameObject& {
        GameObject& o = MakeImage(e, dial, name, sprite, kStretch, {0, 0}, {0, 0});
        o.GetComponent<Image>()->raycastTarget = false;
        return o;
    };
    dial.AddComponent<SpeedoNeedle>().needle = &piece("SpeedoNeedle", "ui/speedo_needle.svg");
    piece("SpeedoPlate", "ui/speedo_plate.svg");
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
    gauge.noseLimit = &piece("GaugeNoseLimit", "ui/gauge_nose_limit.svg");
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
