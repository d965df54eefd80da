// platform/: what talks to SDL2, OpenAL, Emscripten and the OS, behind the engine's
// interfaces; this header is its host loop (docs/layout.md).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine_services.h"
#include "platform/command_line.h"

namespace bp {

class Engine;

// What the game gives the host: its scenes and what it adds to the run report.
struct GameHooks {
    std::function<void(Engine&)> registerScenes;
    // Adds the game's own state to the report written at quit.
    std::function<void(Engine&, nlohmann::ordered_json&)> report;
    // Called once the engine exists, before the first scene loads.
    std::function<void(Engine&, const CommandLine&)> configure;
    // Called before each frame (input drivers such as the keyboard pads).
    std::function<void(Engine&)> beforeFrame;
    // Adds the game's state to each --pipe line.
    std::function<void(Engine&, nlohmann::ordered_json&)> pipeState;
    // Gives the engine its devices and SDK stand-ins.
    ServicesMaker services = StandardServices;
};

// Runs the game: window or headless backend, the frame loop, scripts, screenshot, report.
// Returns the process exit code.
int RunHost(const CommandLine& cl, const GameHooks& hooks);

// Writes the report JSON of an engine's current state (scene, time scale, frames + game part).
nlohmann::ordered_json MakeReport(Engine& engine, const GameHooks& hooks);

}  // namespace bp
