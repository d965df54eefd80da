/*
 * Clones random templates at the right end of the scenery. Each component seeds its own picker on
 * start, spawns one clone, and then spawns another whenever its public spawn method is called. All
 * three share TemplatePicker, which returns null when it has nothing to clone.
 */
#include "scenery/chain_spawners.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace scenery {

size_t PickIndex(std::mt19937& rng, size_t size) {
    // With size 0 the upper bound would wrap round to the largest size_t; CloneRandom returns
    // before this on an empty list.
    return std::uniform_int_distribution<size_t>(0, size - 1)(rng);
}

void TemplatePicker::Seed(const bp::Component& owner, uint32_t sceneSeed) {
    // A seed other than 0 repeats the same sequence of picks on every start.
    if (sceneSeed != 0) {
        rng_.seed(sceneSeed);
        return;
    }
    const uint64_t frame = owner.engine().time().frameCount;
    const uint64_t id = owner.gameObject().id();
    // The multiplication spreads neighbouring frame counts apart, and the id is mixed in both
    // shifted and plain: id 3 adds 196611. The cast keeps the low 32 bits.
    rng_.seed(static_cast<uint32_t>(frame * 0x9E3779B97F4A7C15ull ^ (id << 16) ^ id));
}

bp::GameObject* TemplatePicker::CloneRandom(const bp::Component& owner,
                                            const std::vector<bp::PrefabRef>& templates,
                                            bp::Vec3 position) {
    bp::Engine& e = owner.engine();
    if (templates.empty()) {
        if (!warned_)
            e.log().Warn("scenery", "'" + owner.gameObject().name() +
                                        "' has no templates to spawn; its chain stays empty");
        warned_ = true;
        return nullptr;
    }
    const size_t i = PickIndex(rng_, templates.size());
    // An empty entry is not drawn again, so this call spawns nothing. The one flag serves both
    // warnings.
    if (!templates[i]) {
        if (!warned_)
            e.log().Warn("scenery", "'" + owner.gameObject().name() +
                                        "' has an empty template at " + std::to_string(i) +
                                        "; nothing spawned");
        warned_ = true;
        return nullptr;
    }
    return &e.Instantiate(templates[i], position, 0);
}

}  // namespace scenery

void Houses::Start() {
    picker_.Seed(*this, seed);
    SpawnHouse();
}

bp::GameObject* Houses::SpawnHouse() {
    return picker_.CloneRandom(*this, buildings, {scenery::kSpawnX, height, 0});
}

void Objects::Start() {
    picker_.Seed(*this, seed);
    SpawnObject();
}

bp::GameObject* Objects::SpawnObject() {
    return picker_.CloneRandom(*this, objects, {scenery::kSpawnX, height, 0});
}

void Objects2::Start() {
    picker_.Seed(*this, seed);
    SpawnObject();
}

bp::GameObject* Objects2::SpawnObject() {
    // The cast is needed because braces refuse a narrowing int to float conversion.
    return picker_.CloneRandom(*this, objects, {scenery::kSpawnX, static_cast<float>(height), 0});
}
