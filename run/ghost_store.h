#pragma once

#include <optional>
#include <string>

#include "run/ghost_track.h"
#include "run/world_best.h"

namespace bp {
class Log;
}

// The levels' best runs, one file each in the data folder's "ghosts" directory, apart from the
// save file, and beside them the world's best runs as the score server last gave them. A file
// that cannot be read as the level's track is logged and moved aside, and the level has no
// best run (or no world-best run).
class GhostStore {
public:
    GhostStore(std::string dataDir, bp::Log& log);

    // "c1l1.bin" for the first level of the first chapter (numbers as the player sees them).
    static std::string FileName(int32_t chapter, int32_t level);
    std::string PathFor(int32_t chapter, int32_t level) const;

    // Nothing when the level has no usable best run; *unusable (when given) says whether a
    // file was there that could not be used (it is kept aside), so the player can be told.
    std::optional<GhostTrack> Load(int32_t chapter, int32_t level, bool* unusable = nullptr) const;
    // Writes the track as its level's best run, replacing the file atomically.
    bool Keep(const GhostTrack& track) const;

    // "world-c1l1.json": the server's best-run answer for the level.
    static std::string WorldFileName(int32_t chapter, int32_t level);
    std::optional<WorldRun> LoadWorld(int32_t chapter, int32_t level) const;
    // Keeps a best-run answer already read as sound, replacing the file atomically.
    bool KeepWorld(int32_t chapter, int32_t level, const std::string& answer) const;

    static constexpr const char* kDirectory = "ghosts";

private:
    std::optional<GhostTrack> Read(const std::string& path, int32_t chapter, int32_t level) const;
    void KeepAside(const std::string& path, const std::string& why, bool world = false) const;
    std::string dir_;
    bp::Log& log_;
};
