/*
 * Turns a best-run answer into a checked run. Read goes from the cheap checks to the dearer ones:
 * size, JSON shape, score range, Base64, track decoding, then level and samples. The first failure
 * ends it through Fail, which passes the reason on if the caller wants one. The result is filled
 * in only after the last check, so a caller gets a whole run or nothing.
 */
#include "run/world_best.h"

#include <nlohmann/json.hpp>

#include "engine/text_safety.h"
#include "platform/cipher.h"
#include "run/ghost_file.h"

namespace world_best {

namespace {

constexpr int64_t kMaxScore = 2147483647;  // the server's largest

std::optional<WorldRun> Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// The limit counts kept characters, not bytes, so a multi-byte character is not cut in half.
// Dropped characters use up none of it, but the index still steps over them.
std::string SafeName(const std::string& name) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < name.size() && characters < kMaxNameCharacters;) {
        size_t len = 1;
        const char32_t c = bp::DecodeUtf8(name, i, &len);
        if (c != U'\uFFFD' && !bp::IsRefusedInName(c)) {
            out.append(name, i, len);
            ++characters;
        }
        i += len;
    }
    return out;
}

}  // namespace

// Chapter 0, level 2 gives "c1l3".
std::string Board(int32_t chapter, int32_t level) {
    return "c" + std::to_string(chapter + 1) + "l" + std::to_string(level + 1);
}

std::optional<WorldRun> Read(const std::string& answer, int32_t chapter, int32_t level, std::string* why) {
    if (answer.size() > kMaxAnswerBytes) return Fail(why, "it is larger than any run's answer");
    // The false turns exceptions off: malformed text gives a discarded value, which the object
    // check below refuses.
    const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (!j.is_object()) return Fail(why, "it is not a JSON object");
    const auto name = j.find("name"), score = j.find("score"), track = j.find("track");
    if (name == j.end() || !name->is_string() || score == j.end() || !score->is_number_integer() ||
        track == j.end() || !track->is_string())
        return Fail(why, "it lacks the name, the score or the track");
    // An unsigned value is compared as uint64_t, because one above the int64_t range could turn
    // negative when read as signed and be misjudged.
    if (score->is_number_unsigned() ? score->get<uint64_t>() > kMaxScore : score->get<int64_t>() < 0 ||
                                                                             score->get<int64_t>() > kMaxScore)
        return Fail(why, "its score is out of range");
    std::string error;
    const std::optional<std::string> bytes = bp::Base64Decode(track->get_ref<const std::string&>(), &error);
    if (!bytes) return Fail(why, "its track is not Base64 (" + error + ")");
    std::optional<GhostTrack> run = ghost_file::Decode(*bytes, &error);
    if (!run) return Fail(why, "its track does not decode: " + error);
    // The track names its own chapter and level, so a sound run of another level is still refused.
    if (run->chapter != chapter || run->level != level)
        return Fail(why, "its track is a run of " + Board(run->chapter, run->level) + ", not of " +
                             Board(chapter, level));
    if (run->empty()) return Fail(why, "its track holds no samples");
    WorldRun w;
    w.name = SafeName(name->get_ref<const std::string&>());
    w.score = score->get<int64_t>();
    w.track = std::move(*run);
    return w;
}

}  // namespace world_best
