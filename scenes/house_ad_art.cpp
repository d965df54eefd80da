#include "scenes/house_ad_art.h"

#include <algorithm>

#include "engine/engine.h"

namespace bp {

namespace {

// Where the bike stands on the advert's stage (ui/ad_stage.svg): the middle of its floor
// light, on the floor line, in a box clear of the words above and inside a 4:3 screen.
constexpr float kMidX = 270;
constexpr float kFloorY = -322;
constexpr Vec2 kBox{780, 460};

}  // namespace

std::vector<AdPicture> HouseAdArt(const BikeDef& d) {
    const float rr = d.rearRadiusPx, fr = d.frontRadiusPx;
    const float left = std::min(0.0f, d.rearAxlePx.x - rr);
    const float right = std::max({d.bodyPx.x, d.frontAxlePx.x + fr, d.frontAxlePx.x + d.fenderPx.x / 2});
    const float top = std::min(0.0f, d.frontAxlePx.y - d.fenderPx.y / 2);
    const float bottom = d.groundYPx;
    const float s = std::min(kBox.x / (right - left), kBox.y / (bottom - top));
    const auto at = [&](Vec2 px) {
        return Vec2{kMidX + (px.x - (left + right) / 2) * s, kFloorY + (bottom - px.y) * s};
    };
    return {
        {d.rearWheelSprite, at(d.rearAxlePx), {2 * rr * s, 2 * rr * s}},
        {d.frontWheelSprite, at(d.frontAxlePx), {2 * fr * s, 2 * fr * s}},
        {d.bodySprite, at(d.bodyPx / 2), d.bodyPx * s},
        {d.fenderSprite, at(d.frontAxlePx), d.fenderPx * s},
    };
}

void SetHouseAdArt(Engine& e) {
    for (const BikeDef& d : BikeDefs()) e.ads().SetHouseArt(d.name, HouseAdArt(d));
}

}  // namespace bp
