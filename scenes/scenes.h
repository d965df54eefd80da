/*
 * Declares the builders that fill an engine with one screen's objects; taking it by reference lets
 * a forward declaration suffice.
 */
#pragma once

namespace bp {
class Engine;

void BuildMainMenuScene(Engine& e);
// Its control callbacks keep the engine reference, so the engine must outlive the scene.
void BuildSettingsScene(Engine& e);
void BuildTutorialScene(Engine& e);
void BuildChapterSelectScene(Engine& e);
void BuildLevelSelectScene(Engine& e);
void BuildGameScene(Engine& e);
void BuildGarageScene(Engine& e);
void BuildShopScene(Engine& e);
void BuildGiftScene(Engine& e);
void BuildFreePlayScene(Engine& e);
void BuildLoadingScene(Engine& e);
}  // namespace bp
