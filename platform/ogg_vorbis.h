#pragma once

// Ogg Vorbis sounds through libvorbisfile: decoded whole for short sounds, or decoded as they
// play for the music (the compressed file is a tenth of its samples).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio_device.h"

namespace bp {

class Log;

class OggDecoder {
  public:
    // Null, with the reason in *why, unless the bytes hold one mono or stereo Vorbis stream.
    static std::unique_ptr<OggDecoder> Open(std::shared_ptr<const std::string> bytes,
                                            std::string* why);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int rate() const;
    int channels() const;
    uint64_t frames() const;  // the stream's length in sample frames

    // Decodes up to `frames` frames of interleaved 16-bit samples into `out`; when `loop`, the
    // first sample follows the last without a gap. Returns the frames written: fewer only at
    // the end of a stream that does not loop (0 after it) or where the stream is damaged.
    size_t Read(int16_t* out, size_t frames, bool loop);
    // Back to the first sample; false when the stream cannot seek there.
    bool Rewind();

  private:
    struct Impl;
    explicit OggDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The clip of an Ogg Vorbis file: decoded whole, or (`stream`) kept compressed for a decoder
// per play. Null, with a log line, when the file cannot be read or is no such stream.
AudioClipRef LoadOgg(const std::string& path, bool stream, Log& log);

}  // namespace bp
