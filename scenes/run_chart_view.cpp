#include "scenes/run_chart_view.h"

#include <string>

#include "localization/localized_text.h"
#include "run/run_chart.h"

namespace bp::build {

namespace {

// The bands of the points' multipliers: nose up 20 (x10), 50 (x30), 60 (x50); a stoppie
// nosed down up to 40 (x40), 40 to 60 (x50) and beyond (x80).
struct Band {
    float from, to;  // degrees
    Color color;
};
constexpr Band kBands[] = {
    {20, 50, Color::Rgb(0x3FBF6F, 0.30f)},
    {50, 60, Color::Rgb(0xE8C547, 0.38f)},
    {60, RunChart::kTop, Color::Rgb(0xF08A3C, 0.42f)},
    {-40, 0, Color::Rgb(0x4F8BE8, 0.30f)},
    {-60, -40, Color::Rgb(0x7F6BE8, 0.38f)},
    {RunChart::kBottom, -60, Color::Rgb(0xB05FD8, 0.42f)},
};
// Labelled on the left edge; the 50 band (ten degrees) is told by its colour.
constexpr float kMarks[] = {60, 20, -40};
constexpr int kLandingMarks = 24;
constexpr float kLabelWidth = 96;  // the left margin for the degree labels
constexpr float kLegendHeight = 50;
constexpr float kLabelSize = 35;

Anchor Stripe(float from, float to) {
    return {{0, RunChart::Height(from)}, {1, RunChart::Height(to)}, {0.5f, 0.5f}};
}

Anchor Point(float x, float y) { return {{x, y}, {x, y}, {0.5f, 0.5f}}; }

GameObject& Fill(Engine& e, GameObject& parent, const std::string& name, const Anchor& a, Vec2 pos,
                 Vec2 size, Color c) {
    GameObject& o = UiObject(e, parent, name, a, pos, size);
    auto& img = o.AddComponent<Image>();
    img.color = c;
    img.raycastTarget = false;
    return o;
}

Text& Small(Engine& e, GameObject& parent, const std::string& name, const std::string& text,
            const Anchor& a, Vec2 pos, Vec2 size, TextAlign align, Color c) {
    Text& t = MakeText(e, parent, name, text, kLabelSize, a, pos, size, align);
    t.color = c;
    t.bold = true;
    return t;
}

Polyline& Line(Engine& e, GameObject& plot, const std::string& name, Color c, float width) {
    GameObject& o = UiObject(e, plot, name, kStretch, {0, 0}, {0, 0});
    auto& l = o.AddComponent<Polyline>();
    l.color = c;
    l.width = width;
    l.points.reserve(RunChart::kColumns);
    return l;
}

// A swatch and its label, left edge at x in the legend strip.
GameObject& LegendItem(Engine& e, GameObject& legend, const std::string& name, float x, Color c,
                       const char* key) {
    GameObject& item = UiObject(e, legend, name, kLeft, {x, 0}, {330, kLegendHeight});
    Fill(e, item, name + "Swatch", kLeft, {0, 0}, {44, 8}, c);
    Text& t = Small(e, item, name + "Label", "", kLeft, {56, 0}, {270, kLegendHeight}, TextAlign::Left,
                    Color::White());
    t.gameObject().AddComponent<LocalizedText>().key = key;
    return item;
}

}  // namespace

RunChart& MakeRunChart(Engine& e, GameObject& parent, const Anchor& a, Vec2 pos, Vec2 size,
                       RunRecorder& recorder) {
    GameObject& root = Fill(e, parent, "RunChart", a, pos, size, {0.03f, 0.05f, 0.12f, 0.62f});
    auto& chart = root.AddComponent<RunChart>();
    chart.recorder = &recorder;

    // The plot: right of the degree labels, above the legend.
    const Vec2 plotSize{size.x - kLabelWidth - 24, size.y - kLegendHeight - 28};
    GameObject& plot = UiObject(e, root, "ChartPlot", kTopRight, {-12, -10}, plotSize);
    for (const Band& b : kBands) {
        const std::string name = "Band" + std::to_string(static_cast<int>(b.from));
        Fill(e, plot, name, Stripe(b.from, b.to), {0, 0}, {0, 0}, b.color);
    }
    Fill(e, plot, "ZeroLine", Stripe(0, 0), {0, 0}, {0, 3}, {1, 1, 1, 0.45f});
    for (const float m : kMarks) {
        const std::string text = (m < 0 ? "\xE2\x88\x92" : "") + std::to_string(static_cast<int>(std::abs(m))) + "\xC2\xB0";
        Small(e, plot, "Mark" + std::to_string(static_cast<int>(m)), text, Point(0, RunChart::Height(m)),
              {-kLabelWidth * 0.5f - 6, 0}, {kLabelWidth, 44}, TextAlign::Right, {1, 1, 1, 0.8f});
    }
    chart.bestLine = &Line(e, plot, "BestLine", kBestLineColor, 4);
    chart.runLine = &Line(e, plot, "RunLine", kRunLineColor, 5);
    for (int k = 0; k < kLandingMarks; ++k) {
        Text& mark = Small(e, plot, "Landing" + std::to_string(k), "\xE2\x96\xBC", kCenter, {0, 12}, {30, 30},
                           TextAlign::Center, Color::White());
        mark.fontSize = 24;
        mark.gameObject().SetActive(false);
        chart.landings.push_back(mark.gameObject().GetComponent<UiRect>());
    }
    Text& crash = Small(e, plot, "CrashMark", "\xE2\x9C\x96", kCenter, {0, 0}, {44, 44}, TextAlign::Center,
                        Color::Rgb(0xFF4D4D));
    crash.fontSize = 40;
    crash.outline = 2;
    crash.gameObject().SetActive(false);
    chart.crash = crash.gameObject().GetComponent<UiRect>();

    GameObject& legend = UiObject(e, root, "ChartLegend", kBottomLeft, {kLabelWidth + 12, 8},
                                  {size.x - kLabelWidth - 24, kLegendHeight});
    legend.GetComponent<UiRect>()->pivot = {0, 0};
    LegendItem(e, legend, "LegendRun", 0, kRunLineColor, "THIS RUN");
    chart.bestLegend = &LegendItem(e, legend, "LegendBest", 340, kBestLineColor, "BEST RUN");
    GameObject& landing = UiObject(e, legend, "LegendLanding", kLeft, {680, 0}, {340, kLegendHeight});
    Small(e, landing, "LegendLandingMark", "\xE2\x96\xBC", kLeft, {8, 0}, {30, kLegendHeight}, TextAlign::Left,
          Color::White())
        .fontSize = 24;
    Text& landingLabel = Small(e, landing, "LegendLandingLabel", "", kLeft, {44, 0}, {290, kLegendHeight},
                               TextAlign::Left, Color::White());
    landingLabel.gameObject().AddComponent<LocalizedText>().key = "LANDING";
    return chart;
}

}  // namespace bp::build
