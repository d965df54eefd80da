#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace bp::build {

// Captions and figures written as two texts of CR LF lines, drawn as rows: caption i left of
// the split, right-aligned, and figure i right of it, on one line. Each row fits its own box,
// so a long figure (a bike's name) shrinks alone and the rows keep one pitch. The two source
// texts have no rectangle and are never drawn themselves; their style (size, colour, outline)
// is the rows'.
class FigureTable final : public Component {
  public:
    Text* captions = nullptr;
    Text* figures = nullptr;
    Vec2 firstRow;            // the split between the columns on the first row's middle
    float rowHeight = 54;     // reference units from one row's middle to the next
    float gap = 14;           // between a caption and its figure
    float captionWidth = 300;
    float figureWidth = 340;
    // The first figure is the item's name: drawn in `headColor` across both columns, as a
    // heading over the other rows, its caption left out (a long name keeps the rows' size).
    bool headRow = false;
    Color headColor;

    void Update() override;
    // Row i's caption and figure (made on demand).
    Text& CaptionRow(size_t i) { return Row(captionRows_, *captions, i, true); }
    Text& FigureRow(size_t i) { return Row(figureRows_, *figures, i, false); }

  private:
    Text& Row(std::vector<Text*>& rows, const Text& source, size_t i, bool caption);
    void Fill(std::vector<Text*>& rows, const Text& source, bool caption);
    uint64_t captionsShown_ = 0, figuresShown_ = 0;
    std::vector<Text*> captionRows_, figureRows_;
};

// Two source texts named captionsName and figuresName under parent, and the table that draws
// them; set the table's geometry on the returned component.
FigureTable& MakeFigureTable(Engine& e, GameObject& parent, const std::string& captionsName,
                             const std::string& figuresName, float fontSize);

}  // namespace bp::build
