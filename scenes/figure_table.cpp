/*
 * Turns two multi-line texts into paired rows of single-line texts. Update compares each source's
 * version with the one last drawn and refills only the column that changed. Filling splits the
 * source into lines, creates rows as they are first needed and blanks those left over. Row
 * position and style are fixed when a row is made, so geometry and source style must be set before
 * that.
 */
#include "scenes/figure_table.h"

#include <string_view>

#include "scenes/ui_builder.h"

namespace bp::build {

namespace {

std::vector<std::string> Lines(std::string_view s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    for (size_t at = 0;;) {
        const size_t lf = s.find('\n', at);
        std::string_view line = s.substr(at, lf == std::string_view::npos ? s.npos : lf - at);
        // Splitting is on LF and a CR before it is dropped, so both line endings work. A trailing
        // line break yields one last empty line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.emplace_back(line);
        if (lf == std::string_view::npos) return out;
        at = lf + 1;
    }
}

}  // namespace

Text& FigureTable::Row(std::vector<Text*>& rows, const Text& source, size_t i, bool caption) {
    // Rows are made in order up to i, since each one's height comes from how many exist already.
    while (rows.size() <= i) {
        const bool head = headRow && rows.empty();
        const float y = firstRow.y - rowHeight * static_cast<float>(rows.size());
        float w = caption ? captionWidth : figureWidth;
        // With the default sizes the caption's centre is 157 left of the split and the figure's
        // 177 right. A heading is 654 wide, centred 20 right, spanning the same -307 to 347.
        float x = caption ? firstRow.x - gap / 2 - w / 2 : firstRow.x + gap / 2 + w / 2;
        if (head) {
            w = captionWidth + gap + figureWidth;
            x = firstRow.x + (figureWidth - captionWidth) / 2;
        }
        Text& t = MakeText(engine(), *gameObject().parent(),
                           source.gameObject().name() + "Row" + std::to_string(rows.size()), "",
                           source.fontSize, kCenter, {x, y}, {w, rowHeight},
                           head ? TextAlign::Center : caption ? TextAlign::Right : TextAlign::Left);
        t.color = head ? headColor : source.color;
        t.outline = source.outline;
        t.outlineColor = source.outlineColor;
        t.bold = source.bold;
        rows.push_back(&t);
    }
    return *rows[i];
}

void FigureTable::Fill(std::vector<Text*>& rows, const Text& source, bool caption) {
    const std::vector<std::string> lines = Lines(source.text());
    for (size_t i = 0; i < lines.size(); ++i)
        Row(rows, source, i, caption).SetText(caption && headRow && i == 0 ? "" : lines[i]);
    // Rows are kept for reuse, so a shorter text must blank the surplus or old lines would stay.
    for (size_t i = lines.size(); i < rows.size(); ++i) rows[i]->SetText("");
}

void FigureTable::Update() {
    if (captions && captions->version() != captionsShown_) {
        captionsShown_ = captions->version();
        Fill(captionRows_, *captions, true);
    }
    if (figures && figures->version() != figuresShown_) {
        figuresShown_ = figures->version();
        Fill(figureRows_, *figures, false);
    }
}

FigureTable& MakeFigureTable(Engine& e, GameObject& parent, const std::string& captionsName,
                             const std::string& figuresName, float fontSize) {
    auto source = [&](const std::string& name) -> Text& {
        auto& t = e.CreateObject(name, &parent).AddComponent<Text>();
        t.fontSize = fontSize;
        return t;
    };
    Text& captions = source(captionsName);
    Text& figures = source(figuresName);
    auto& table = e.CreateObject(figuresName + "Table", &parent).AddComponent<FigureTable>();
    table.captions = &captions;
    table.figures = &figures;
    return table;
}

}  // namespace bp::build
