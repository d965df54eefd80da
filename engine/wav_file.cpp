// RIFF WAV reading for the audio device.
#include "engine/audio_device.h"


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/log.h"

namespace bp {
namespace {

// ---------------------------------------------------------------- WAV files

constexpr std::streamoff kMaxWavBytes = 64 << 20;  // far above any game sound; stops a bad
                                                   // path from swallowing memory

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The bytes are widened to uint32_t before shifting because p[3] << 24 on a plain int could reach
// the sign bit. Lowest byte first: 44 AC 00 00 (hex) reads as 44100.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// Compares four characters and leaves out the literal's closing NUL. The array size of 5 makes the
// compiler refuse an id of another length, so "fmt " needs its trailing space.
bool Is(const unsigned char* p, const char (&id)[5]) { return std::equal(id, id + 4, p); }

// Opens the file at its end so that tellg gives the size before anything is allocated. On false,
// *why is set and *out must not be used: a failed read leaves it already resized.
bool ReadBytes(const std::string& path, std::vector<unsigned char>* out, std::string* why) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        *why = "cannot open the file";
        return false;
    }
    const std::streamoff size = f.tellg();
    if (size < 0) {
        *why = "cannot read the file";
        return false;
    }
    if (size > kMaxWavBytes) {
        *why = "the file is larger than 64 MB";
        return false;
    }
    // An empty file passes through here with zero bytes; ParseWav then refuses it for being under
    // 12.
    out->resize(static_cast<size_t>(size));
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(out->data()), size)) {
        *why = "read error";
        return false;
    }
    return true;
}

struct WavFormat {
    unsigned tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
};

constexpr unsigned kPcm = 1;
constexpr unsigned kExtensible = 0xFFFE;

// Walks the RIFF chunks to "fmt " and "data" (in either order, skipping any other chunk and
// the pad byte after an odd-sized one). Every size is checked against the bytes present.
AudioClipRef ParseWav(const std::vector<unsigned char>& b, std::string name, std::string* why) {
    // Sets the reason and yields a null clip, so each refusal below is a single return.
    auto fail = [why](std::string message) {
        *why = std::move(message);
        return AudioClipRef();
    };
    const size_t size = b.size();
    if (size < 12 || !Is(&b[0], "RIFF") || !Is(&b[8], "WAVE")) return fail("not a RIFF WAVE file");
    WavFormat fmt;
    bool haveFmt = false;
    size_t dataAt = 0, dataSize = 0;
    bool haveData = false;
    // Chunks start at 12, after "RIFF", a size that is not consulted, and "WAVE". The condition
    // guarantees a whole 8-byte header, and the walk stops once both chunks are found, so damage
    // after them goes unnoticed.
    for (size_t pos = 12; pos + 8 <= size && !(haveFmt && haveData);) {
        const unsigned char* id = &b[pos];
        const size_t chunk = U32(&b[pos + 4]);
        const size_t body = pos + 8;
        // Written as a subtraction because body + chunk could wrap where size_t is 32 bits; body
        // <= size already holds from the loop condition.
        if (chunk > size - body) return fail("truncated chunk");
        if (Is(id, "fmt ")) {
            if (chunk < 16) return fail("short fmt chunk");
            const unsigned char* f = &b[body];
            fmt = {U16(f), U16(f + 2), U32(f + 4), U16(f + 12), U16(f + 14)};
            if (fmt.tag == kExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (chunk < 40) return fail("short extensible fmt chunk");
                fmt.tag = U16(f + 24);
            }
            haveFmt = true;
        } else if (Is(id, "data")) {
            dataAt = body;
            dataSize = chunk;
            haveData = true;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26. The pad may step past the
        // end of the file, which just ends the loop.
        pos = body + chunk + (chunk & 1);
    }
    if (!haveFmt) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");
    if (fmt.tag != kPcm) return fail("not PCM (format " + std::to_string(fmt.tag) + ")");
    if (fmt.channels < 1 || fmt.channels > 2)
        return fail(std::to_string(fmt.channels) + " channels (1 or 2 expected)");
    if (fmt.bits != 8 && fmt.bits != 16)
        return fail(std::to_string(fmt.bits) + "-bit samples (8 or 16 expected)");
    if (fmt.rate < 1000 || fmt.rate > 384000)
        return fail("sample rate " + std::to_string(fmt.rate));
    // Must stay after the channel and bit checks: together they make blockAlign at least 1, so the
    // division below cannot be by zero. Stereo 16-bit gives 2 * 16 / 8 = 4.
    if (fmt.blockAlign != fmt.channels * fmt.bits / 8) return fail("bad block align");
    const size_t frames = dataSize / fmt.blockAlign;  // a trailing partial frame is dropped
    if (frames == 0) return fail("no samples");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = static_cast<int>(fmt.rate);
    clip->channels = static_cast<int>(fmt.channels);
    // One element per channel value, not per frame: 10 data bytes at blockAlign 4 make 2 frames,
    // or 4 stereo samples. Sizing from whole frames keeps both loops below inside the data chunk.
    clip->samples.resize(frames * fmt.channels);
    const unsigned char* d = &b[dataAt];
    if (fmt.bits == 16) {
        for (size_t i = 0; i < clip->samples.size(); ++i)
            clip->samples[i] = static_cast<int16_t>(U16(d + 2 * i));
    } else {
        // Shifts the midpoint to zero, then scales to 16 bits: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (size_t i = 0; i < clip->samples.size(); ++i)  // 8-bit WAV is unsigned
            clip->samples[i] = static_cast<int16_t>((static_cast<int>(d[i]) - 128) * 256);
    }
    return clip;
}

}  // namespace

// Returns null after logging one warning, with the reason left by whichever step failed. The clip
// is named after the file without folder or extension: "sounds/hit.wav" gives "hit".
AudioClipRef LoadWav(const std::string& path, Log& log) {
    std::vector<unsigned char> bytes;
    std::string why;
    AudioClipRef clip;
    if (ReadBytes(path, &bytes, &why))
        clip = ParseWav(bytes, std::filesystem::path(path).stem().string(), &why);
    if (!clip) log.Warn("audio", "cannot load '" + path + "': " + why);
    return clip;
}

}  // namespace bp
