#include "run/prompt_place.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace {

constexpr float kLineHeight = 1.2f;  // of the font size
// A band this near the top with room for this share of the box's width beats lower ones.
constexpr float kNearlyWhole = 0.85f;
// Of the font size: wider than most bold letters, so a line seldom outgrows its estimate.
constexpr float kBoldAdvance = 0.66f, kPlainAdvance = 0.58f;

int LineCount(const std::string& s) {
    return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Characters (not bytes) of the longest line.
int LongestLine(const std::string& s) {
    int most = 0, chars = 0;
    for (const unsigned char c : s) {
        if (c == '\n') {
            chars = 0;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            most = std::max(most, ++chars);
        }
    }
    return most;
}

bool Under(const bp::GameObject* o, const bp::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bp::Rect Grown(const bp::Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

}  // namespace

void PromptPlace::Start() {
    taken_.reserve(256);
    blocked_.reserve(256);
}

void PromptPlace::Gather(const bp::Rect& screen) {
    taken_.clear();
    const auto* mine = gameObject().GetComponent<bp::UiRect>();
    const bp::Canvas* canvas = mine ? mine->canvas() : nullptr;
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    const float big = screen.w * screen.h / 4;
    for (const auto& owned : engine().objects()) {
        const bp::GameObject* o = owned.get();
        if (!o->activeInHierarchy() || Under(o, &gameObject()) || o->GetComponent<bp::Canvas>())
            continue;
        const auto* rect = o->GetComponent<bp::UiRect>();
        if (!rect || rect->canvas() != canvas) continue;
        const auto* img = o->GetComponent<bp::Image>();
        const auto* text = o->GetComponent<bp::Text>();
        const bool drawn = (img && img->color.a > 0.02f) || (text && !text->text().empty());
        if (!drawn) continue;
        const bp::Rect r = rect->ScreenRect();
        // Backdrops, veils and big touch areas are what a prompt may lie on.
        if (r.w < 1 || r.h < 1 || r.w * r.h >= big) continue;
        taken_.push_back(Grown(r, gap * k));
    }
    bikeZone_ = {};
    if (bike_.ScreenZone(engine(), &bikeZone_)) taken_.push_back(Grown(bikeZone_, gap * k));
}

bool PromptPlace::FindSpot(const std::vector<bp::Rect>& taken, const bp::Rect& screen, float height,
                           float width, float least, float preferredX, float step,
                           std::vector<bp::Vec2>& blocked, bp::Rect* out) {
    // The first band from the top with room for nearly the whole width; else the widest box of
    // all bands, the highest among equals. In a band, the place nearest preferredX.
    const float nearly = std::max(least, width * kNearlyWhole);
    const float right = screen.x + screen.w;
    bool found = false;
    float bestW = 0, bestOff = 0, bestTop = 0;
    for (float top = screen.y + screen.h; top - height >= screen.y; top -= step) {
        const float bottom = top - height;
        blocked.clear();
        for (const bp::Rect& t : taken)
            if (t.y < top && t.y + t.h > bottom) blocked.push_back({t.x, t.x + t.w});
        std::sort(blocked.begin(), blocked.end(), [](bp::Vec2 a, bp::Vec2 b) { return a.x < b.x; });
        auto consider = [&](float l, float r) {
            if (r - l < least) return;
            const float w = std::min(width, r - l);
            const float x = std::clamp(preferredX - w / 2, l, r - w);
            const float off = std::abs(x + w / 2 - preferredX);
            if (!found || w > bestW + 1 || (w > bestW - 1 && off < bestOff && top == bestTop)) {
                found = true;
                bestW = w, bestOff = off, bestTop = top;
                *out = {x, bottom, w, height};
            }
        };
        float from = screen.x;
        for (const bp::Vec2 b : blocked) {
            consider(from, std::min(b.x, right));
            from = std::max(from, b.y);
        }
        consider(from, right);
        if (found && bestW >= nearly - 1) return true;
    }
    return found;
}

void PromptPlace::Update() {
    auto* rect = gameObject().GetComponent<bp::UiRect>();
    const bp::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const float k = canvas->ScaleFactor();
    const bp::Rect screen{0, 0, static_cast<float>(engine().screenWidth()),
                          static_cast<float>(engine().screenHeight())};

    // The texts' heights and the width they would like, in reference units.
    float height = 0, width = 0, shrink = 1;
    for (const bp::Text* t : lines) {
        if (!t || t->text().empty()) continue;
        height += t->fontSize * kLineHeight * static_cast<float>(LineCount(t->text()));
        width = std::max(width, t->fontSize * (t->bold ? kBoldAdvance : kPlainAdvance) *
                                    static_cast<float>(LongestLine(t->text())));
        const float least = std::max(minPx, minSize * k);
        shrink = std::min(shrink, std::min(1.0f, least / (t->fontSize * k)));
    }
    if (height <= 0) return;
    width = std::min(width, maxWidth);
    const float margin = gap * k;
    Gather(screen);
    const bp::Rect inside{margin, margin, screen.w - 2 * margin, screen.h - 2 * margin};
    const float preferred = screen.w / 2 + preferredX * k;
    bp::Rect spot;
    // Where even the smallest texts find no room, the widest room there is: small words rather
    // than covered ones.
    if (!FindSpot(taken_, inside, height * k, width * k, width * k * shrink, preferred, 4, blocked_,
                  &spot) &&
        !FindSpot(taken_, inside, height * k, width * k, 1, preferred, 4, blocked_, &spot))
        spot = {preferred - width * k / 2, screen.h * 0.55f, width * k,
                height * k};  // nowhere free
    placed_ = spot;
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {spot.x / k, spot.y / k};
    rect->sizeDelta = {spot.w / k, spot.h / k};
    // The texts top down, each as tall as its lines (they shrink to the box's width).
    float y = 0;
    for (bp::Text* t : lines) {
        if (!t) continue;
        auto* r = t->gameObject().GetComponent<bp::UiRect>();
        const float h = t->text().empty()
                            ? 0
                            : t->fontSize * kLineHeight * static_cast<float>(LineCount(t->text()));
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->anchoredPosition = {0, -y};
        r->sizeDelta = {0, h};
        y += h;
    }
}
