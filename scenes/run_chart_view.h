#pragma once

#include "scenes/ui_builder.h"

class RunChart;
class RunRecorder;

namespace bp::build {

// The run chart, `size` reference units at `pos` on `parent` ("RunChart"): a dark plate with
// the scoring bands shaded (20, 50 and 60 degrees nose up, 40 and 60 nose down), the zero
// line, the raced best runs' lines under this run's, landing and crash markers and a legend.
RunChart& MakeRunChart(Engine& e, GameObject& parent, const Anchor& a, Vec2 pos, Vec2 size,
                       RunRecorder& recorder);

// The lines' colours: this run in the gauge needle's orange, the best runs in their ghosts'
// tints (the player's own pale blue, the world's gold).
inline constexpr Color kRunLineColor = Color::Rgb(0xFF8A00);
inline constexpr Color kBestLineColor = Color::Rgb(0xD8F3FF);
inline constexpr Color kWorldLineColor = Color::Rgb(0xFFC94A);

}  // namespace bp::build
