#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/prefab.h"

class SaveSystem;

// Puts the selected chapter's decoration on the level screen, where this object stands.
class LevelDecorator final : public bp::Component {
public:
    std::vector<bp::PrefabRef> levels;  // one decoration per catalogue chapter
    SaveSystem* SV = nullptr;

    void Start() override;
};
