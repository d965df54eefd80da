#include "scenes/scenery_dressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/sprite_renderer.h"
#include "scenery/chain_spawners.h"
#include "scenery/mill_rotor.h"
#include "scenery/one_shot_scroll.h"
#include "scenery/scroll_drive.h"
#include "scenery/wrap_scroll.h"

namespace {

using bp::GameObject;
using bp::Vec2;
using bp::Vec3;

// Drawing orders, back to front.
enum Order : int {
    kSky = -200,
    kFar = -190,
    kTower = -180,
    kRotor = -179,
    kHouses = -170,
    kGrass = -160,
    kWires = -150,
    kPole = -149,
    kFence = -140,
    kLamp = -130,
    kObjects = -120,
    kObjects2 = -119,
    kRoad = -110,
    kMarking = -109,
};

// Half the widest view (21:9 at 40 units tall is 93.3 wide), with a margin.
constexpr float kHalfView = 50;
// The farthest a layer at factor 1 moves in one frame: the capped frame time at 350 km/h. A
// strip is drawn once that far past its left limit before it jumps back.
constexpr float kMaxStep = bp::Engine::kMaxFrameTime * 350 * scenery::kUnitsPerKmh;
// Neighbouring tiles overlap by this much so no seam shows between them.
// Tiles overlap by a few pixels: a filtered edge texel is partly transparent.
constexpr float kOverlap = 0.12f;

// Parallax factors: far slow, near fast; road, grass, lamps and roadside objects at 1.
constexpr float kFarCoef = 0.15f;
constexpr float kMillCoef = 0.4f;
constexpr float kHouseCf = 0.7f;
constexpr float kObjectCf = 1;

// Strips: each layer is one wrap-around object carrying all its tiles, so the tiles can never
// drift apart, and every jump (restart minus limit) is a whole number of tile periods.
constexpr float kFarEnd = -96, kFarStart = 96;      // 8 far tiles of 24
constexpr float kFenceEnd = -96, kFenceStart = 96;  // 24 fence tiles of 8
constexpr float kMillEnd = -55, kMillStart = 75;    // the rotating piece comes back every 130
constexpr float kMillFirstX = 14;
constexpr float kMarkingPeriod = 10;   // a 3-unit dash every 10
constexpr float kLampSpacing = 37.5f;  // 4 lamps per 150
constexpr float kWireTopAbovePole = 8.7f;

// Chains: a new clone appears at x = 100 whenever the newest passes its threshold.
constexpr int32_t kObjectThreshold = 70;   // a big roadside object every 30
constexpr int32_t kObject2Threshold = 78;  // a small one every 22
constexpr int32_t kObjects2Height = -16;

struct ChapterLook {
    const char* name;
    const char* dir;                                // assets/scenery/<dir>/
    float housesY, poleY, fenceY, lampY, objectsY;  // bottom edges
    float rotorHeight;  // rotor centre above the tower base; 0: no rotating piece
    bool wires;         // wires between the poles (25 apart, the wire picture's length)
    float poleSpacing;
    float fenceCoef, poleCoef;
    int32_t houseThreshold;  // a house every 100 - threshold units: town dense, country sparse
};

constexpr ChapterLook kLooks[scenery::kChapterCount] = {
    {"VILLAGE", "village", -15.0f, -15.2f, -15.4f, -15.75f, -15.6f, 7.5f, true, 25, 0.95f, 0.9f,
     83},
    {"COUNTRY ROAD", "country", -15.0f, -15.2f, -15.4f, -15.75f, -15.6f, 12.3f, true, 25, 0.95f,
     0.9f, 80},
    {"TOWN", "town", -15.0f, -15.2f, -15.4f, -15.75f, -15.6f, 0, false, 50, 0.95f, 0.9f, 87},
    // Along the river everything near stands on the pavement line, at the road's own rate.
    {"RIVERSIDE", "riverside", -15.3f, -16.05f, -16.05f, -16.05f, -16.05f, 5.2f, false, 50, 1, 1,
     82},
    {"NIGHT CITY", "night", -15.0f, -15.2f, -15.4f, -15.75f, -15.6f, 5.2f, false, 50, 0.95f, 0.9f,
     85},
};

std::string Art(const ChapterLook& look, const std::string& file) {
    return std::string("scenery/") + look.dir + "/" + file + ".svg";
}

float Attribute(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return 0;
    return std::strtof(tag.c_str() + at + key.size(), nullptr);
}

// The picture's size in world units (100 SVG pixels each), read from its root element.
Vec2 ArtSize(bp::Engine& e, const std::string& rel) {
    std::ifstream in(e.AssetPath(rel), std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const size_t open = head.find("<svg");
    const size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close != std::string::npos) {
        const std::string tag = head.substr(open, close - open);
        const float w = Attribute(tag, "width"), h = Attribute(tag, "height");
        if (w > 0 && h > 0) return {w / 100, h / 100};
    }
    e.log().Warn("scenery", "cannot read the size of " + rel + "; it is drawn 1 x 1");
    return {1, 1};
}

bp::SpriteRenderer& AddSprite(GameObject& o, std::string sprite, Vec2 size, int order,
                              Vec2 pivot = {0.5f, 0}) {
    auto& s = o.AddComponent<bp::SpriteRenderer>();
    s.sprite = std::move(sprite);
    s.size = size;
    s.order = order;
    s.pivot = pivot;
    return s;
}

GameObject& Make(bp::Engine& e, const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    o.SetLocalPosition(pos);
    return o;
}

// A period near `wanted` that fits a whole number of times into a strip's jump.
float PeriodFor(float jump, float wanted) {
    return jump / std::max(1.0f, std::round(jump / wanted));
}

// Indices of the items, `period` apart, that keep the view covered wherever the strip stands
// between its restart x and one frame's step past its left limit.
std::pair<int, int> Cover(float limit, float restart, float factor, float period, float reach) {
    const float lo = -kHalfView - restart - reach;
    const float hi = kHalfView - limit + kMaxStep * factor + reach;
    return {static_cast<int>(std::floor(lo / period)), static_cast<int>(std::ceil(hi / period))};
}

// A wrap-around strip of one picture repeated every `period`, bottom edges at the strip's y.
GameObject& TileStrip(bp::Engine& e, const std::string& name, const std::string& sprite, Vec2 tile,
                      float y, float period, std::pair<int, int> range, int order) {
    GameObject& strip = Make(e, name, {0, y, 0});
    const Vec2 drawn{std::max(tile.x, period) + kOverlap, tile.y};
    for (int i = range.first; i <= range.second; ++i)
        AddSprite(Make(e, name + "Tile", {i * period, 0, 0}, &strip), sprite, drawn, order);
    return strip;
}

void AddSky(bp::Engine& e, const ChapterLook& look) {
    // Sized for 21:9 (wider than the art's 16:9): the top and bottom are cropped instead.
    const float w = 2 * kHalfView;
    AddSprite(Make(e, "Sky", {0, -5, 0}), Art(look, "sky"), {w, w * 9 / 16}, kSky, {0.5f, 0.5f});
}

void AddFar(bp::Engine& e, const ChapterLook& look, float lift) {
    const Vec2 tile = ArtSize(e, Art(look, "far"));
    const float period = PeriodFor(kFarStart - kFarEnd, tile.x);
    GameObject& far = TileStrip(e, "Far", Art(look, "far"), tile, -15.4f + lift, period,
                                Cover(kFarEnd, kFarStart, kFarCoef, period, tile.x / 2), kFar);
    auto& s = far.AddComponent<FenceScroll>();
    s.coef = kFarCoef;
    s.start = kFarStart;
    s.end = kFarEnd;
}

void AddMill(bp::Engine& e, const ChapterLook& look, float lift) {
    if (look.rotorHeight <= 0) return;
    GameObject& tower = Make(e, "Mill", {kMillFirstX, -15.0f + lift, 0});
    AddSprite(tower, Art(look, "mill_tower"), ArtSize(e, Art(look, "mill_tower")), kTower);
    auto& s = tower.AddComponent<FenceScroll>();
    s.coef = kMillCoef;
    s.start = kMillStart;
    s.end = kMillEnd;
    GameObject& rotor = Make(e, "MillRotor", {0, look.rotorHeight, 0}, &tower);
    AddSprite(rotor, Art(look, "mill_rotor"), ArtSize(e, Art(look, "mill_rotor")), kRotor,
              {0.5f, 0.5f});
    rotor.AddComponent<MillRotor>();
}

// Fills the stretch left of the spawn point with clones that ask for no successor, so the
// chain's rhythm is already on screen when the ride begins.
void Prefill(bp::Engine& e, const std::vector<bp::PrefabRef>& templates, float spacing, float y,
             std::mt19937& rng) {
    for (float x = scenery::kSpawnX - spacing; x > -kHalfView - spacing; x -= spacing) {
        GameObject& o =
            e.Instantiate(templates[scenery::PickIndex(rng, templates.size())], {x, y, 0});
        if (auto* s = o.GetComponent<OneShotScroll>()) s->count = 0;
    }
}

// A one-shot template: the scroller on the root, the picture on a child `lift` above it.
template <class Scroll>
bp::PrefabRef OneShotTemplate(const std::string& name, const std::string& sprite, Vec2 size,
                              int order, float lift, float speedCf, int32_t threshold) {
    return bp::MakePrefab(name, [=](bp::Engine& e) -> GameObject& {
        GameObject& root = e.CreateObject(name);
        AddSprite(Make(e, name + "Art", {0, lift, 0}, &root), sprite, size, order);
        auto& s = root.AddComponent<Scroll>();
        s.speedCf = speedCf;
        if constexpr (requires(Scroll & t) { t.plotnstDomov; })
            s.plotnstDomov = threshold;
        else
            s.plotnst = threshold;
        return root;
    });
}

void AddHouses(bp::Engine& e, const ChapterLook& look, std::mt19937& rng) {
    GameObject& o = Make(e, "HouseSpawner", {scenery::kSpawnX, look.housesY, 0});
    o.SetTag("BS");
    auto& houses = o.AddComponent<Houses>();
    houses.height = look.housesY;
    for (int i = 0; i < 4; ++i) {
        const std::string art = Art(look, "house" + std::to_string(i));
        houses.buildings.push_back(OneShotTemplate<ScrollHouse>("House" + std::to_string(i), art,
                                                                ArtSize(e, art), kHouses, 0,
                                                                kHouseCf, look.houseThreshold));
    }
    Prefill(e, houses.buildings, scenery::kSpawnX - look.houseThreshold, look.housesY, rng);
}

void AddGrass(bp::Engine& e, const ChapterLook& look, float lift) {
    const GrassScroll probe;
    const float limit = probe.LeftLimit(), restart = probe.RestartX();
    const Vec2 tile = ArtSize(e, Art(look, "grass"));
    const float period = PeriodFor(restart - limit, tile.x);
    TileStrip(e, "Grass", Art(look, "grass"), tile, -16.1f + lift, period,
              Cover(limit, restart, 1, period, tile.x / 2), kGrass)
        .AddComponent<GrassScroll>();
}

void AddPoles(bp::Engine& e, const ChapterLook& look) {
    const OporaScroll probe;
    const float limit = probe.LeftLimit(), restart = probe.RestartX();
    const float period = PeriodFor(restart - limit, look.poleSpacing);
    const Vec2 pole = ArtSize(e, Art(look, "pole"));
    const Vec2 wire = look.wires ? ArtSize(e, Art(look, "wires")) : Vec2{};
    GameObject& poles = Make(e, "Poles", {0, look.poleY, 0});
    const auto [first, last] = Cover(limit, restart, look.poleCoef, period, period);
    for (int i = first; i <= last; ++i) {
        AddSprite(Make(e, "Pole", {i * period, 0, 0}, &poles), Art(look, "pole"), pole, kPole);
        if (look.wires && i < last)
            AddSprite(Make(e, "Wires", {i * period, kWireTopAbovePole, 0}, &poles),
                      Art(look, "wires"), {period, wire.y}, kWires, {0, 1});
    }
    poles.AddComponent<OporaScroll>().coef = look.poleCoef;
}

void AddFence(bp::Engine& e, const ChapterLook& look) {
    const Vec2 tile = ArtSize(e, Art(look, "fence"));
    const float period = PeriodFor(kFenceStart - kFenceEnd, tile.x);
    GameObject& fence =
        TileStrip(e, "Fence", Art(look, "fence"), tile, look.fenceY, period,
                  Cover(kFenceEnd, kFenceStart, look.fenceCoef, period, tile.x / 2), kFence);
    auto& s = fence.AddComponent<FenceScroll>();
    s.coef = look.fenceCoef;
    s.start = kFenceStart;
    s.end = kFenceEnd;
}

void AddLamps(bp::Engine& e, const ChapterLook& look) {
    const FonarScroll probe;
    const float limit = probe.LeftLimit(), restart = probe.RestartX();
    const float period = PeriodFor(restart - limit, kLampSpacing);
    const Vec2 lamp = ArtSize(e, Art(look, "lamp"));
    GameObject& lamps = Make(e, "Lamps", {period / 2, look.lampY, 0});
    const auto [first, last] = Cover(limit, restart, 1, period, lamp.x);
    for (int i = first; i <= last; ++i)
        AddSprite(Make(e, "Lamp", {i * period, 0, 0}, &lamps), Art(look, "lamp"), lamp, kLamp);
    lamps.AddComponent<FonarScroll>();
}

void AddObjects(bp::Engine& e, const ChapterLook& look, std::mt19937& rng, int32_t lift) {
    // Big pieces (0 and 3) in one chain, small ones (1 and 2) in the other, in front of them.
    GameObject& big = Make(e, "ObjectSpawner", {scenery::kSpawnX, look.objectsY, 0});
    big.SetTag("OS");
    auto& os = big.AddComponent<Objects>();
    os.height = look.objectsY;
    const int32_t height2 = kObjects2Height + lift;
    GameObject& small = Make(e, "ObjectSpawner2", {scenery::kSpawnX, static_cast<float>(height2), 0});
    small.SetTag("OS2");
    auto& os2 = small.AddComponent<Objects2>();
    os2.height = height2;
    const float lift2 = look.objectsY - static_cast<float>(height2);
    for (int i : {0, 3, 1, 2}) {
        const std::string art = Art(look, "object" + std::to_string(i));
        const std::string name = "Object" + std::to_string(i);
        if (i == 0 || i == 3)
            os.objects.push_back(OneShotTemplate<ScrollObject>(name, art, ArtSize(e, art), kObjects,
                                                               0, kObjectCf, kObjectThreshold));
        else
            os2.objects.push_back(OneShotTemplate<ScrollObject2>(
                name, art, ArtSize(e, art), kObjects2, lift2, kObjectCf, kObject2Threshold));
    }
    Prefill(e, os.objects, scenery::kSpawnX - kObjectThreshold, os.height, rng);
    Prefill(e, os2.objects, scenery::kSpawnX - kObject2Threshold, static_cast<float>(os2.height),
            rng);
}

void AddRoad(bp::Engine& e, const ChapterLook& look) {
    const RazmtkaScroll probe;
    const float limit = probe.LeftLimit(), restart = probe.RestartX();
    const Vec2 tile = ArtSize(e, Art(look, "road"));
    const float period = PeriodFor(restart - limit, tile.x);
    TileStrip(e, "RoadStrip", Art(look, "road"), tile, -20.0f, period,
              Cover(limit, restart, 1, period, tile.x / 2), kRoad)
        .AddComponent<RazmtkaScroll>();
    const Vec2 dash = ArtSize(e, Art(look, "marking"));
    const float dashPeriod = PeriodFor(restart - limit, kMarkingPeriod);
    GameObject& markings = Make(e, "Markings", {0, -18.3f, 0});
    const auto [first, last] = Cover(limit, restart, 1, dashPeriod, dash.x);
    for (int i = first; i <= last; ++i)
        AddSprite(Make(e, "Dash", {i * dashPeriod, 0, 0}, &markings), Art(look, "marking"), dash,
                  kMarking);
    markings.AddComponent<RazmtkaScroll>();
}

}  // namespace

namespace scenery {

const char* ChapterName(int chapter) {
    return chapter >= 0 && chapter < kChapterCount ? kLooks[chapter].name : "";
}

}  // namespace scenery

namespace {

const ChapterLook& LookOf(bp::Engine& e, int chapter) {
    if (chapter < 0 || chapter >= scenery::kChapterCount) {
        e.log().Warn("scenery", "no chapter " + std::to_string(chapter) +
                                    "; the ride is dressed as " + kLooks[0].name);
        chapter = 0;
    }
    return kLooks[chapter];
}

// Everything but the road, raised by `lift` (whole units: the second object chain stands at
// a whole-unit height).
void DressRoadside(bp::Engine& e, const ChapterLook& base, int chapter, int32_t lift) {
    ChapterLook look = base;
    const float up = static_cast<float>(lift);
    look.housesY += up;
    look.poleY += up;
    look.fenceY += up;
    look.lampY += up;
    look.objectsY += up;
    std::mt19937 rng(static_cast<uint32_t>(e.time().frameCount * 2654435761u) +
                     static_cast<uint32_t>(chapter));
    AddSky(e, look);
    AddFar(e, look, up);
    AddMill(e, look, up);
    AddHouses(e, look, rng);
    AddGrass(e, look, up);
    AddPoles(e, look);
    AddFence(e, look);
    AddLamps(e, look);
    AddObjects(e, look, rng, lift);
}

}  // namespace

void DressRideScenery(bp::Engine& e, int chapter) {
    const ChapterLook& look = LookOf(e, chapter);
    DressRoadside(e, look, static_cast<int>(&look - kLooks), 0);
    AddRoad(e, look);
}

void DressFreePlayScenery(bp::Engine& e, int chapter, int32_t lift, const std::string& roadArt,
                          float roadBottom) {
    const ChapterLook& look = LookOf(e, chapter);
    DressRoadside(e, look, static_cast<int>(&look - kLooks), lift);
    const RazmtkaScroll probe;
    const float limit = probe.LeftLimit(), restart = probe.RestartX();
    const Vec2 tile = ArtSize(e, roadArt);
    const float period = PeriodFor(restart - limit, tile.x);
    TileStrip(e, "RoadStrip", roadArt, tile, roadBottom, period,
              Cover(limit, restart, 1, period, tile.x / 2), kRoad)
        .AddComponent<RazmtkaScroll>();
}
