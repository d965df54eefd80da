/*
 * Keeps best runs as files, one per level and kind, and loads them back. Loading passes through a
 * size limit, decoding and a check of the contents; a file that fails goes to KeepAside, which
 * moves it away and logs why, and the caller gets nothing. Saving creates the directory first and
 * then writes atomically, so a failed save leaves the earlier file in place.
 */
#include "run/ghost_store.h"

#include "platform/device.h"
#include "engine/log.h"
#include "run/ghost_file.h"

GhostStore::GhostStore(std::string dataDir, bp::Log& log)
    : dir_(bp::JoinPath(dataDir, kDirectory)), log_(log) {}

std::string GhostStore::FileName(int32_t chapter, int32_t level) {
    // Ids count from zero and names from one: chapter 0, level 2 gives "c1l3.bin".
    return "c" + std::to_string(chapter + 1) + "l" + std::to_string(level + 1) + ".bin";
}

std::string GhostStore::PathFor(int32_t chapter, int32_t level) const {
    return bp::JoinPath(dir_, FileName(chapter, level));
}

std::optional<GhostTrack> GhostStore::Load(int32_t chapter, int32_t level, bool* unusable) const {
    const std::string path = PathFor(chapter, level);
    // Cleared before the first return, so a level without a file reports false: having no run yet
    // is not an error and is not logged.
    if (unusable) *unusable = false;
    if (!bp::FileExists(path)) return std::nullopt;
    auto track = Read(path, chapter, level);
    if (!track && unusable) *unusable = true;
    return track;
}

std::optional<GhostTrack> GhostStore::Read(const std::string& path, int32_t chapter, int32_t level) const {
    std::string bytes;
    bp::ReadFailure why = bp::ReadFailure::None;
    // The limit is the most Encode can produce, so an oversized file is refused instead of being
    // decoded.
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
    // A sound file can still sit under the wrong name, for instance after being copied, so the ids
    // inside it must match the level asked for.
    if (track->chapter != chapter || track->level != level) {
        KeepAside(path, "holds the run of another level (" + FileName(track->chapter, track->level) + ")");
        return std::nullopt;
    }
    // Decode accepts a count of zero, so a track without samples has to be refused here.
    if (track->empty()) {
        KeepAside(path, "holds no samples");
        return std::nullopt;
    }
    return track;
}

bool GhostStore::Keep(const GhostTrack& track) const {
    std::string error;
    const std::string path = PathFor(track.chapter, track.level);
    // The directory comes first, and if it cannot be made the write is skipped; `error` then holds
    // the reason of whichever step failed. The path comes from the track's own ids, which is what
    // Read later compares.
    if (!bp::MakeDirectories(dir_, &error) || !bp::WriteFileAtomic(path, ghost_file::Encode(track), &error)) {
        log_.Warn("ghost", "cannot keep the best run: " + error + "; the previous one stays");
        return false;
    }
    return true;
}

std::string GhostStore::WorldFileName(int32_t chapter, int32_t level) {
    return "world-" + world_best::Board(chapter, level) + ".json";
}

std::optional<WorldRun> GhostStore::LoadWorld(int32_t chapter, int32_t level) const {
    const std::string path = bp::JoinPath(dir_, WorldFileName(chapter, level));
    if (!bp::FileExists(path)) return std::nullopt;
    std::string text;
    bp::ReadFailure why = bp::ReadFailure::None;
    if (!bp::ReadFile(path, &text, world_best::kMaxAnswerBytes, &why)) {
        KeepAside(path, why == bp::ReadFailure::TooLarge ? "is larger than any run's answer" : "cannot be read", true);
        return std::nullopt;
    }
    std::string error;
    // The file holds the server's answer as text, so it is parsed again on each load and checked
    // against the chapter and level.
    auto run = world_best::Read(text, chapter, level, &error);
    if (!run) KeepAside(path, "is unusable: " + error, true);
    return run;
}

// Writes the text as given without parsing it, so the caller must have read it successfully first.
bool GhostStore::KeepWorld(int32_t chapter, int32_t level, const std::string& answer) const {
    std::string error;
    const std::string path = bp::JoinPath(dir_, WorldFileName(chapter, level));
    if (!bp::MakeDirectories(dir_, &error) || !bp::WriteFileAtomic(path, answer, &error)) {
        log_.Warn("ghost", "cannot keep the world's best run: " + error);
        return false;
    }
    return true;
}

// After a successful move the next load finds no file and stays quiet. An empty result means the
// move failed: the file is still there, and the warning will come again on the next load.
void GhostStore::KeepAside(const std::string& path, const std::string& why, bool world) const {
    std::string error;
    const std::string aside = bp::MoveAside(path, ".damaged", &error);
    const std::string what = world ? "world's best run" : "best run";
    const std::string ghost = world ? "the world's ghost" : "a ghost";
    if (!aside.empty())
        log_.Warn("ghost", "the " + what + " " + path + " " + why + "; it is kept as " + aside +
                               " and the level rides without " + ghost);
    else
        log_.Warn("ghost", "the " + what + " " + path + " " + why + " and cannot be moved aside (" +
                               error + "); the level rides without " + ghost);
}
