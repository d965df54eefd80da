#include "run/prompt_place.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "riding/fw_pref.h"

namespace {

constexpr float kLineHeight = 1.25f;  // of the font size
// Of the font size: wider than most bold letters, so a line seldom outgrows its estimate.
constexpr float kBoldAdvance = 0.66f, kPlainAdvance = 0.58f;

int LineCount(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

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

// Degrees the bike turns before it crashes, with a margin: nose up over the rear axle, nose
// down over the front one.
constexpr int kMostNoseUp = 100, kMostNoseDown = 60;

bp::Rect Grown(const bp::Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

void PromptPlace::Start() {
    taken_.reserve(256);
    blocked_.reserve(256);
}

bool PromptPlace::MeasureBike() {
    if (!wheel_) wheel_ = engine().FindComponentWithTag<FWPref>("FW");  // cloned after the scene starts
    if (!wheel_ || !wheel_->motoBody || !wheel_->rw) return false;
    if (bikeRoot_) return true;
    bikeRoot_ = wheel_->motoBody->parent() ? wheel_->motoBody->parent() : wheel_->motoBody;
    rootAtRest_ = bikeRoot_->position().xy();
    const bp::Vec2 rear = wheel_->rw->position().xy(), front = wheel_->gameObject().position().xy();
    // Every corner of every picture of the bike and its rider, turned as far as the ride turns
    // them before a crash: nose up about the rear axle, nose down about the front one.
    zoneLo_ = zoneHi_ = rear;
    auto cover = [&](bp::Vec2 p) {
        for (int a = 0; a <= kMostNoseUp; a += 5) {
            const bp::Vec2 q = rear + bp::Rotate(p - rear, static_cast<float>(a));
            zoneLo_ = {std::min(zoneLo_.x, q.x), std::min(zoneLo_.y, q.y)};
            zoneHi_ = {std::max(zoneHi_.x, q.x), std::max(zoneHi_.y, q.y)};
        }
        for (int a = 0; a <= kMostNoseDown; a += 5) {
            const bp::Vec2 q = front + bp::Rotate(p - front, -static_cast<float>(a));
            zoneLo_ = {std::min(zoneLo_.x, q.x), std::min(zoneLo_.y, q.y)};
            zoneHi_ = {std::max(zoneHi_.x, q.x), std::max(zoneHi_.y, q.y)};
        }
    };
    std::function<void(const bp::GameObject&)> corners = [&](const bp::GameObject& o) {
        if (const auto* s = o.GetComponent<bp::SpriteRenderer>()) {
            const bp::Affine2 m = o.LocalToWorld();
            const bp::Vec2 lo{-s->pivot.x * s->size.x, -s->pivot.y * s->size.y};
            const bp::Vec2 hi{lo.x + s->size.x, lo.y + s->size.y};
            for (const bp::Vec2 c : {lo, hi, bp::Vec2{lo.x, hi.y}, bp::Vec2{hi.x, lo.y}}) cover(m.Apply(c));
        }
        for (const bp::GameObject* c : o.children()) corners(*c);
    };
    corners(*bikeRoot_);
    if (const bp::GameObject* rider = engine().FindWithTag("Rider")) corners(*rider);
    return true;
}

void PromptPlace::Gather(const bp::Rect& screen) {
    taken_.clear();
    const auto* mine = gameObject().GetComponent<bp::UiRect>();
    const bp::Canvas* canvas = mine ? mine->canvas() : nullptr;
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    const float big = screen.w * screen.h / 4;
    for (const auto& owned : engine().objects()) {
        const bp::GameObject* o = owned.get();
        if (!o->activeInHierarchy() || Under(o, &gameObject()) || o->GetComponent<bp::Canvas>()) continue;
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
    const auto* cam = engine().FindObjectOfType<bp::Camera2D>();
    if (cam && MeasureBike()) {
        const bp::Vec2 moved = bikeRoot_->position().xy() - rootAtRest_;  // a lane change
        const bp::Vec2 lo = cam->WorldToScreen(zoneLo_ + moved);
        const bp::Vec2 hi = cam->WorldToScreen(zoneHi_ + moved);
        bikeZone_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        taken_.push_back(Grown(bikeZone_, gap * k));
    }
}

bool PromptPlace::FindSpot(const std::vector<bp::Rect>& taken, const bp::Rect& screen, float height,
                           float width, float least, float preferredX, float step,
                           std::vector<bp::Vec2>& blocked, bp::Rect* out) {
    // The widest box (up to `width`) of all bands, the highest band among equals, and in a band
    // the place nearest preferredX.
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
        if (found && bestW >= width - 1) return true;  // nothing lower can beat a full-size box
    }
    return found;
}

void PromptPlace::Update() {
    auto* rect = gameObject().GetComponent<bp::UiRect>();
    const bp::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const float k = canvas->ScaleFactor();
    const bp::Rect screen{0, 0, static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};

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
    if (!FindSpot(taken_, inside, height * k, width * k, width * k * shrink, preferred, 4, blocked_, &spot))
        spot = {preferred - width * k / 2, screen.h * 0.55f, width * k, height * k};  // nowhere free
    placed_ = spot;
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {spot.x / k, spot.y / k};
    rect->sizeDelta = {spot.w / k, spot.h / k};
    // The texts top down, each as tall as its lines (they shrink to the box's width).
    float y = 0;
    for (bp::Text* t : lines) {
        if (!t) continue;
        auto* r = t->gameObject().GetComponent<bp::UiRect>();
        const float h = t->text().empty() ? 0 : t->fontSize * kLineHeight * static_cast<float>(LineCount(t->text()));
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->anchoredPosition = {0, -y};
        r->sizeDelta = {0, h};
        y += h;
    }
}
