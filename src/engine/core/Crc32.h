#pragma once

#include <cstddef>
#include <cstdint>

namespace bf {

/// CRC-32 (IEEE 802.3, as zlib's) of `size` bytes: what codes that travel as text carry to show damage.
uint32_t Crc32(const uint8_t* bytes, size_t size);

} // namespace bf
