#pragma once

#include <string>

#include "dsp.h"

namespace synth {

// Writes 16-bit mono PCM; samples are clamped to -1..1 and rounded. False on an I/O error.
bool WriteWav(const std::string& path, const Buffer& samples, int rate);

}  // namespace synth
