#pragma once

#include <string>

#include "dsp.h"

namespace synth {

// Writes mono Ogg Vorbis (libvorbisenc, VBR at `quality` -0.1..1). The stream keeps the exact
// sample count, so a loop decodes to its full length. False on an encoder or I/O error.
bool WriteOgg(const std::string& path, const Buffer& samples, int rate, float quality);

}  // namespace synth
