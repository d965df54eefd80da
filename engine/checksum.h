#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bp {

// CRC-32 (the IEEE polynomial of zip and PNG) of bytes; `crc` continues an earlier call.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace bp
