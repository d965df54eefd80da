#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/api.h"
#include "server/http_server.h"

// balancepoint-server's command line.
namespace server {

struct Options {
    HttpSettings http;
    WriteLimits limits;
    std::string dataDir;   // SQLite store's folder (the default store)
    std::string database;  // postgresql://... instead, when given
    std::string webDir;    // the web build's folder, served beside the API; empty: none
    bool help = false, version = false;
};

// The options in `args` (without the program name), or nothing with the reason in *why.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* why);
// The user's data folder for the SQLite store: $XDG_DATA_HOME (or ~/.local/share), beside
// the game's own folder.
std::string DefaultDataDir();
extern const char* const kUsage;

}  // namespace server
