#pragma once

#include "platform/host.h"

namespace bp {

// Scene build indices that the components themselves rely on.
namespace scene {
inline constexpr int kMainMenu = 0;
inline constexpr int kGarage = 4;
inline constexpr int kLevelSelect = 5;
inline constexpr int kGame = 6;
inline constexpr int kShop = 7;
inline constexpr int kGift = 8;
inline constexpr int kFreePlay = 9;
inline constexpr int kLoading = 10;
}  // namespace scene

// Registers every scene of the game.
void RegisterScenes(Engine& engine);
GameHooks GameHooksForTheGame();

}  // namespace bp
