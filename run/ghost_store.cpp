#include "run/ghost_store.h"

#include "platform/device.h"
#include "engine/log.h"
#include "run/ghost_file.h"

GhostStore::GhostStore(std::string dataDir, bp::Log& log)
    : dir_(bp::JoinPath(dataDir, kDirectory)), log_(log) {}

std::string GhostStore::FileName(int32_t chapter, int32_t level) {
    return "c" + std::to_string(chapter + 1) + "l" + std::to_string(level + 1) + ".bin";
}

std::string GhostStore::PathFor(int32_t chapter, int32_t level) const {
    return bp::JoinPath(dir_, FileName(chapter, level));
}

std::optional<GhostTrack> GhostStore::Load(int32_t chapter, int32_t level) const {
    const std::string path = PathFor(chapter, level);
    if (!bp::FileExists(path)) return std::nullopt;
    std::string bytes;
    bp::ReadFailure why = bp::ReadFailure::None;
    if (!bp::ReadFile(path, &bytes, ghost_file::kMaxBytes, &why)) {
        KeepAside(path, why == bp::ReadFailure::TooLarge ? "is larger than any run the game records"
                                                         : "cannot be read");
        return std::nullopt;
    }
    std::string error;
    auto track = ghost_file::Decode(bytes, &error);
    if (!track) {
        KeepAside(path, "is unusable: " + error);
        return std::nullopt;
    }
    if (track->chapter != chapter || track->level != level) {
        KeepAside(path, "holds the run of another level (" + FileName(track->chapter, track->level) + ")");
        return std::nullopt;
    }
    if (track->empty()) {
        KeepAside(path, "holds no samples");
        return std::nullopt;
    }
    return track;
}

bool GhostStore::Keep(const GhostTrack& track) const {
    std::string error;
    const std::string path = PathFor(track.chapter, track.level);
    if (!bp::MakeDirectories(dir_, &error) || !bp::WriteFileAtomic(path, ghost_file::Encode(track), &error)) {
        log_.Warn("ghost", "cannot keep the best run: " + error + "; the previous one stays");
        return false;
    }
    return true;
}

void GhostStore::KeepAside(const std::string& path, const std::string& why) const {
    std::string error;
    const std::string aside = bp::MoveAside(path, ".damaged", &error);
    if (!aside.empty())
        log_.Warn("ghost", "the best run " + path + " " + why + "; it is kept as " + aside +
                               " and the level rides without a ghost");
    else
        log_.Warn("ghost", "the best run " + path + " " + why + " and cannot be moved aside (" + error +
                               "); the level rides without a ghost");
}
