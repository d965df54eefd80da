#pragma once

#include "engine/engine.h"
#include "engine/math.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/speedo.h"
#include "run/balance_gauge.h"
#include "scenes/ui_builder.h"

namespace bp::build {

// The two pads of a ride, on `canvas` (a new canvas "PadCanvas" when null):
//   throttle: "GasPad", tag "Gas", ui/pad_gas.svg, top-right corner, top edge on the screen's
//             top (its start sizes it to 0.7 of the screen height);
//   brake:    "BrakePad", tag "Brake", ui/pad_brake.svg, left edge, its anchor (the pivot, the
//             left middle of the pad) at 0.78 of the screen height so that a drag down below it
//             reaches the full 200 before the bottom (its start sizes it to 0.4 of the height).
struct RidePads {
    GameObject* canvas = nullptr;
    DragDrop* gas = nullptr;
    DragDropBr* brake = nullptr;
};
RidePads MakeRidePads(Engine& e, GameObject* canvas = nullptr);

// The speedometer on `canvas`: "Speedo", tag "Speedo", ui/speedo.svg `size` reference units
// square, anchored at the bottom middle at `pos`, with its needle ("SpeedoNeedle", turned by a
// SpeedoNeedle), the Speedo component and its number ("SpeedoText") in the dial's window.
// Deactivating the tagged object hides them all.
Speedo& MakeSpeedometer(Engine& e, GameObject& canvas, Vec2 pos = {0, 20}, float size = 300);

// The balance gauge on `canvas`: "BalanceGauge", `size` reference units square at `pos` from
// the anchor `a`, its dial (ui/gauge_dial.svg) with the loop-over and nose-over limits, the top
// band's glow ("GaugeGlow", hidden until the band), the balance mark and the needle turned over
// it.
BalanceGauge& MakeBalanceGauge(Engine& e, GameObject& canvas, const Anchor& a, Vec2 pos,
                               float size);

// The road the bike stands on: "Road", tag "BikeOnRoad" (the bike body touching it crashes the
// bike), a static box whose top is at `top` and which reaches `halfWidth` units left and right
// of x = 0. Nothing is drawn: the scenery draws the road.
GameObject& MakeRoad(Engine& e, float top = -16.3f, float halfWidth = 200, float depth = 10);

}  // namespace bp::build
