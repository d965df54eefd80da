#pragma once

#include <optional>
#include <string>

#include "run/ghost_track.h"

namespace bp {
class Log;
}

// The levels' best runs, one file each in the data folder's "ghosts" directory, apart from the
// save file. A file that cannot be read as the level's track is logged and moved aside, and
// the level has no best run.
class GhostStore {
public:
    GhostStore(std::string dataDir, bp::Log& log);

    // "c1l1.bin" for the first level of the first chapter (numbers as the player sees them).
    static std::string FileName(int32_t chapter, int32_t level);
    std::string PathFor(int32_t chapter, int32_t level) const;

    std::optional<GhostTrack> Load(int32_t chapter, int32_t level) const;
    // Writes the track as its level's best run, replacing the file atomically.
    bool Keep(const GhostTrack& track) const;

    static constexpr const char* kDirectory = "ghosts";

private:
    void KeepAside(const std::string& path, const std::string& why) const;
    std::string dir_;
    bp::Log& log_;
};
