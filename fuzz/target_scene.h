#pragma once

#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/ui_builder.h"

namespace fuzz {

// One engine for the whole run, on a small scene with a UI object "A" for input to aim at;
// its data folder is `folder` under the temporary directory.
inline bp::Engine& TargetSceneEngine(const char* folder) {
    static bp::Engine* engine = [folder] {
        const auto dir = std::filesystem::temp_directory_path() / folder;
        std::filesystem::create_directories(dir);
        auto* e = new bp::Engine(bp::EngineConfig{.dataDir = dir.string()});
        e->log().SetEcho(false);
        e->RegisterScene(0, "Target", [](bp::Engine& en) {
            bp::GameObject& canvas = bp::build::MakeCanvas(en);
            bp::build::UiObject(en, canvas, "A", bp::build::kCenter, {0, 0}, {200, 200});
        });
        e->LoadSceneImmediate(0);
        return e;
    }();
    return *engine;
}

}  // namespace fuzz
