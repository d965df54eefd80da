#include "scenes/game_setup.h"

#include "platform/engine.h"
#include "scenes/scenes.h"

namespace bp {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(scene::kMainMenu, "MainMenu", BuildMainMenuScene);
    engine.RegisterScene(1, "Settings", BuildSettingsScene);
    engine.RegisterScene(2, "Tutorial", BuildTutorialScene);
    engine.RegisterScene(3, "ChapterSelect", BuildChapterSelectScene);
    engine.RegisterScene(scene::kLevelSelect, "LevelSelect", BuildLevelSelectScene);
    engine.RegisterScene(scene::kGame, "Game", BuildGameScene);
}

GameHooks GameHooksForTheGame() {
    GameHooks hooks;
    hooks.registerScenes = RegisterScenes;
    return hooks;
}

}  // namespace bp
