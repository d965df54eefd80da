#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/prefab.h"

namespace bp {
class GameObject;
}

namespace scenery {

// Where every chain clone appears.
inline constexpr float kSpawnX = 100;

// A uniform index in 0..size-1; size must not be 0.
size_t PickIndex(std::mt19937& rng, size_t size);

// The random source of one spawner. Seeded on the spawner's start from the scene's `seed`, or,
// when that is 0, from the frame count and the spawner's object id, so two spawners of one
// scene do not pick in step.
class TemplatePicker final {
  public:
    void Seed(const bp::Component& owner, uint32_t sceneSeed);
    // Clones a random template of `templates` at `position` with no rotation. An empty array
    // or an empty entry logs (once) and clones nothing.
    bp::GameObject* CloneRandom(const bp::Component& owner,
                                const std::vector<bp::PrefabRef>& templates, bp::Vec3 position);

  private:
    std::mt19937 rng_;
    bool warned_ = false;
};

}  // namespace scenery

// The house chain (tag "BS"): one random building at (100, height) on start and on request.
class Houses final : public bp::Component {
  public:
    std::vector<bp::PrefabRef> buildings;  // each carries a one-shot scroller and its threshold
    float height = 0;                      // y of the clones
    uint32_t seed = 0;                     // 0: seeded from the frame count on start

    void Start() override;
    bp::GameObject* SpawnHouse();

  private:
    scenery::TemplatePicker picker_;
};

// The roadside object chain (tag "OS").
class Objects final : public bp::Component {
  public:
    std::vector<bp::PrefabRef> objects;
    float height = 0;
    uint32_t seed = 0;

    void Start() override;
    bp::GameObject* SpawnObject();

  private:
    scenery::TemplatePicker picker_;
};

// The second roadside object chain (tag "OS2"); its clones stand at a whole-unit height.
class Objects2 final : public bp::Component {
  public:
    std::vector<bp::PrefabRef> objects;
    int32_t height = 0;
    uint32_t seed = 0;

    void Start() override;
    bp::GameObject* SpawnObject();

  private:
    scenery::TemplatePicker picker_;
};
