/*
 * Keeps the clip cache and play log common to the audio devices, with WAV decoding as the default.
 */
#include "engine/audio_device.h"

#include <algorithm>

namespace bp {

size_t AudioDevice::CountPlayed(const std::string& clipName) const {
    return static_cast<size_t>(std::count_if(
        played_.begin(), played_.end(), [&](const PlayRecord& r) { return r.clip == clipName; }));
}

AudioClipRef AudioDevice::LoadClip(const std::string& path, Log& log, bool stream) {
    // The suffix gives the streamed and whole forms of one path separate cache entries.
    const std::string key = stream ? path + "\n(stream)" : path;
    if (const auto it = clips_.find(key); it != clips_.end()) return it->second;
    AudioClipRef clip = Decode(path, stream, log);
    clips_.emplace(key, clip);
    return clip;
}

AudioClipRef AudioDevice::Decode(const std::string& path, bool, Log& log) {
    return LoadWav(path, log);
}

void AudioDevice::Record(PlayRecord r) {
    // At 4096 records the oldest 2048 go in one erase, so the rest shift once per 2048 plays.
    if (played_.size() >= kMaxRecords)
        played_.erase(played_.begin(),
                      played_.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
    played_.push_back(std::move(r));
}

}  // namespace bp
