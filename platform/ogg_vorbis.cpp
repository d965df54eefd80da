/*
 * Turns an Ogg Vorbis file held in memory into 16-bit samples. LoadOgg reads the whole file and
 * opens an OggDecoder on it, which checks the stream and learns its rate, channels and length. It
 * then either decodes everything into the clip or keeps the compressed bytes there for a later
 * decoder. The decoder shares ownership of the bytes and keeps its own read position, so several
 * can play one clip independently. Read and Rewind move that one position, so a new play from the
 * start needs a Rewind first.
 */
#include "platform/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/log.h"

namespace bp {
namespace {

constexpr std::streamoff kMaxFileBytes = 64 << 20;   // as for WAV files
// Counted in frames, not seconds: 57,600,000 at any rate, which is 20 minutes at 48 kHz and about
// 21.8 at 44.1 kHz.
constexpr uint64_t kMaxFrames = 48000ull * 60 * 20;  // 20 minutes: a length past it is damage

}  // namespace

// libvorbisfile reads the bytes through these callbacks, as from a seekable file.
struct OggDecoder::Impl {
    std::shared_ptr<const std::string> bytes;
    size_t pos = 0;
    OggVorbis_File vf{};
    bool open = false;
    int rate = 0, channels = 0;
    uint64_t frames = 0;

    ~Impl() {
        // Set only after a successful open, so a stream that opened but is then refused by Open is
        // still cleared here.
        if (open) ov_clear(&vf);
    }

    static size_t ReadCb(void* out, size_t size, size_t count, void* self) {
        auto* d = static_cast<Impl*>(self);
        if (size == 0) return 0;
        // Whole items only, as fread does: with 10 bytes left, size 4 and count 5 this gives 2
        // items and moves pos by 8. The subtraction cannot wrap because pos stays at or below the
        // size.
        const size_t n = std::min(count, (d->bytes->size() - d->pos) / size);
        std::memcpy(out, d->bytes->data() + d->pos, n * size);
        d->pos += n * size;
        return n;
    }
    static int SeekCb(void* self, ogg_int64_t offset, int whence) {
        auto* d = static_cast<Impl*>(self);
        const auto size = static_cast<ogg_int64_t>(d->bytes->size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(d->pos)
                                                      : size;
        // Landing exactly on the end is allowed, since libvorbisfile seeks there to learn the
        // length. A refused seek leaves pos as it was.
        if (offset > size - base || base + offset < 0) return -1;
        d->pos = static_cast<size_t>(base + offset);
        return 0;
    }
    static long TellCb(void* self) { return static_cast<long>(static_cast<Impl*>(self)->pos); }
};

OggDecoder::OggDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::Open(std::shared_ptr<const std::string> bytes,
                                             std::string* why) {
    auto d = std::make_unique<Impl>();
    d->bytes = std::move(bytes);
    // No close callback: the shared pointer owns the bytes. The library keeps the Impl's address
    // for its callbacks, so the Impl must stay where it is on the heap; moving the unique_ptr does
    // not move it.
    const ov_callbacks callbacks{Impl::ReadCb, Impl::SeekCb, nullptr, Impl::TellCb};
    // On failure libvorbisfile clears the file itself.
    if (!d->bytes || ov_open_callbacks(d.get(), &d->vf, nullptr, 0, callbacks) != 0) {
        *why = "not an Ogg Vorbis stream";
        return nullptr;
    }
    d->open = true;
    const vorbis_info* info = ov_info(&d->vf, -1);
    const ogg_int64_t total = ov_pcm_total(&d->vf, -1);
    // Each link of a chained stream may have its own rate and channel count, while Read and the
    // clip count on one of each for the whole length.
    if (ov_streams(&d->vf) != 1) {
        *why = "chained Ogg streams are not played";
    } else if (!info || (info->channels != 1 && info->channels != 2)) {
        *why = "only mono and stereo are played";
    } else if (info->rate < 1000 || info->rate > 192000) {
        *why = "a sample rate of " + std::to_string(info ? info->rate : 0) + " Hz";
    } else if (total <= 0 || static_cast<uint64_t>(total) > kMaxFrames) {
        *why = total <= 0 ? "no samples" : "longer than 20 minutes";
    } else {
        d->rate = static_cast<int>(info->rate);
        d->channels = info->channels;
        d->frames = static_cast<uint64_t>(total);
        return std::unique_ptr<OggDecoder>(new OggDecoder(std::move(d)));
    }
    return nullptr;
}

int OggDecoder::rate() const { return impl_->rate; }
int OggDecoder::channels() const { return impl_->channels; }
uint64_t OggDecoder::frames() const { return impl_->frames; }

bool OggDecoder::Rewind() { return ov_pcm_seek(&impl_->vf, 0) == 0; }

size_t OggDecoder::Read(int16_t* out, size_t frames, bool loop) {
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(impl_->channels);
    size_t done = 0;
    bool rewound = false;  // a loop that yields nothing after a rewind is damaged: stop
    while (done < frames) {
        // In bytes, at most 32768, which is a whole number of mono or stereo frames. 12000 stereo
        // frames are 48000 bytes, so the first request is capped; ov_read may also return less
        // than asked, hence the loop.
        const size_t want = std::min<size_t>((frames - done) * frameBytes, 1 << 15);
        int section = 0;
        const long got = ov_read(&impl_->vf, reinterpret_cast<char*>(out + done * impl_->channels),
                                 static_cast<int>(want), bigEndian, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        if (got < 0) break;
        if (got == 0) {
            if (!loop || rewound || !Rewind()) break;
            rewound = true;
            continue;
        }
        done += static_cast<size_t>(got) / frameBytes;
        // Progress allows another rewind, so a clip shorter than the request can repeat within one
        // call: 100 frames fill a request for 250 with two rewinds.
        rewound = false;
    }
    return done;
}

AudioClipRef LoadOgg(const std::string& path, bool stream, Log& log) {
    auto fail = [&](const std::string& why) {
        log.Warn("audio", "cannot load '" + path + "': " + why);
        return AudioClipRef{};
    };
    // Opened at its end so that tellg gives the size.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return fail("cannot open the file");
    const std::streamoff size = f.tellg();
    if (size < 0) return fail("cannot read the file");
    if (size > kMaxFileBytes) return fail("the file is larger than 64 MB");
    auto bytes = std::make_shared<std::string>(static_cast<size_t>(size), '\0');
    f.seekg(0);
    if (!f.read(bytes->data(), size)) return fail("cannot read the file");

    std::string why;
    auto dec = OggDecoder::Open(bytes, &why);
    if (!dec) return fail(why);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = dec->rate();
    clip->channels = dec->channels();
    if (stream) {
        // The decoder served only to check the file and get its length; samples stays empty.
        clip->encoded = std::move(bytes);
        clip->streamFrames = dec->frames();
        return clip;
    }
    clip->samples.resize(dec->frames() * static_cast<uint64_t>(dec->channels()));
    const size_t got = dec->Read(clip->samples.data(), dec->frames(), false);
    if (got == 0) return fail("no samples decoded");
    clip->samples.resize(got * static_cast<size_t>(dec->channels()));  // a file cut short
    return clip;
}

}  // namespace bp
