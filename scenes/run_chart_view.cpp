#include "scenes/run_chart_view.h"

#include <string>

#include "localization/localized_text.h"
#include "run/run_chart.h"

namespace bp::build {

namespace {

// The bands of the points' multipliers, in the balance gauge's colours (tools/art/ui/gauge.py):
// nose up 20 (x10), 50 (x30), 60 (x50); a stoppie nosed down up to 40 (x40), 40 to 60 (x50)
// and beyond (x80).
struct Band {
    float from, to;  // degrees
    Color color;
};
constexpr float kBandAlpha = 0.34f;
constexpr Band kBands[] = {
    {20, 50, Color::Rgb(0x45B4F0, kBandAlpha)},
    {50, 60, Color::Rgb(0xFFD23F, kBandAlpha)},
    {60, RunChart::kTop, Color::Rgb(0x5EE07A, kBandAlpha)},
    {-40, 0, Color::Rgb(0xA99BF5, kBandAlpha)},
    {-60, -40, Color::Rgb(0xB67CF2, kBandAlpha)},
    {RunChart::kBottom, -60, Color::Rgb(0xD85CEB, kBandAlpha)},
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

// A swatch and its label, `width` wide from x in the legend strip.
GameObject& LegendItem(Engine& e, GameObject& legend, const std::string& name, float x, float width, Color c,
                       const char* key) {
    GameObject& item = UiObject(e, legend, name, kLeft, {x, 0}, {width, kLegendHeight});
    Fill(e, item, name + "Swatch", kLeft, {0, 0}, {32, 8}, c);
    Text& t = Small(e, item, name + "Label", "", kLeft, {42, 0}, {width - 44, kLegendHeight}, TextAlign::Left,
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
    // The best runs' lines are wider and under this run's: where they agree, they edge it.
    chart.worldLine = &Line(e, plot, "WorldLine", kWorldLineColor, 12);
    chart.bestLine = &Line(e, plot, "BestLine", kBestLineColor, 8);
    chart.runLine = &Line(e, plot, "RunLine", kRunLineColor, 4);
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

    // Three items side by side under the plot, each as wide as its longest label needs: this
    // run, the best run, the landing mark.
    const float strip = size.x - kLabelWidth - 24;
    const float runItem = strip * 0.31f, bestItem = strip * 0.31f, landingItem = strip - runItem - bestItem;
    GameObject& legend = UiObject(e, root, "ChartLegend", kBottomLeft, {kLabelWidth + 12, 8}, {strip, kLegendHeight});
    legend.GetComponent<UiRect>()->pivot = {0, 0};
    LegendItem(e, legend, "LegendRun", 0, runItem, kRunLineColor, "THIS RUN");
    chart.bestLegend = &LegendItem(e, legend, "LegendBest", runItem, bestItem, kBestLineColor, "BEST RUN");
    Text& length = Small(e, plot, "ChartLength", "", kBottomRight, {-8, 2}, {240, 46}, TextAlign::Right,
                         {1, 1, 1, 0.8f});
    length.gameObject().GetComponent<UiRect>()->pivot = {1, 0};
    chart.lengthLabel = &length;
    // The world's best in the plot's bottom left, as the length stands in its bottom right: the
    // legend strip has no room for a fourth item, and lines seldom dive that deep.
    chart.worldLegend = &LegendItem(e, plot, "LegendWorld", 8, 320, kWorldLineColor, "WORLD BEST");
    auto& worldAt = *chart.worldLegend->GetComponent<UiRect>();
    worldAt.anchorMin = worldAt.anchorMax = worldAt.pivot = {0, 0};
    worldAt.anchoredPosition = {8, 2};
    GameObject& landing = UiObject(e, legend, "LegendLanding", kLeft, {runItem + bestItem, 0}, {landingItem, kLegendHeight});
    chart.landingLegend = &landing;
    Small(e, landing, "LegendLandingMark", "\xE2\x96\xBC", kLeft, {0, 0}, {30, kLegendHeight}, TextAlign::Left,
          Color::White())
        .fontSize = 24;
    Text& landingLabel = Small(e, landing, "LegendLandingLabel", "", kLeft, {32, 0}, {landingItem - 32, kLegendHeight},
                               TextAlign::Left, Color::White());
    landingLabel.gameObject().AddComponent<LocalizedText>().key = "LANDING";
    return chart;
}

}  // namespace bp::build
