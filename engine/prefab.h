#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bp {

class Engine;
class GameObject;

// An object template: a named recipe that builds an object tree into the current scene.
// Engine::Instantiate runs it, places the root and then wakes every component it made.
struct Prefab {
    std::string name;
    std::function<GameObject&(Engine&)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, std::function<GameObject&(Engine&)> build) {
    return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

}  // namespace bp
