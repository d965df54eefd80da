#include "scenes/game_setup.h"

#include "platform/engine.h"
#include "scenes/scenes.h"

namespace bp {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(scene::kMainMenu, "MainMenu", BuildEngineDemo);
}

GameHooks GameHooksForTheGame() {
    GameHooks hooks;
    hooks.registerScenes = RegisterScenes;
    return hooks;
}

}  // namespace bp
