#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace bp {

enum class AdFill;

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::string lang;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool headless = false;
    long frames = -1;     // quit after this many frames; -1: run until closed
    int scene = 0;
    std::string script;
    bool pipe = false;  // the line protocol on standard input and output (with headless)
    std::string screenshot;
    std::string report;
    std::string server;  // the score server's URL; empty: the "Server" preference
    std::string ads = "random";  // always | never | random
    std::optional<CivilDate> today;  // the local date the game sees; none: the system clock
    bool autopilot = false;
    bool mute = false;
    // Unknown to the engine, kept for the game: "--name value" pairs it registered.
    std::vector<std::pair<std::string, std::string>> extra;
};

// Parses argv; on a bad argument returns nullopt and sets error to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
std::string UsageText(const std::string& program);

}  // namespace bp
