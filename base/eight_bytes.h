// Eight bytes of a text taken as one 64-bit word, and the masks that test all eight at once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The lowest bit of each of eight bytes.
inline constexpr std::uint64_t low_bits = 0x0101010101010101;
// The top bit of each of eight bytes: set only in bytes 0x80 to 0xFF.
inline constexpr std::uint64_t top_bits = 0x8080808080808080;

// The eight bytes from `at` as memory holds them, in the machine's byte order.
inline std::uint64_t word_at(const char* at) {
  std::uint64_t eight;
  std::memcpy(&eight, at, sizeof eight);
  return eight;
}

// How many of the eight bytes (the first in the lowest byte) come before the first one whose
// top bit marks holds, 8 where it holds none: one count of 64 bits where the machine has it,
// else two of 32, which a 32-bit target makes without a library call (DOS links none).
inline unsigned bytes_before_first_mark(std::uint64_t marks) {
  if (marks == 0) return 8;
  if constexpr (sizeof(void*) >= 8) {
    return static_cast<unsigned>(std::countr_zero(marks)) / 8;
  } else {
    const auto low = static_cast<std::uint32_t>(marks);
    if (low != 0) return static_cast<unsigned>(std::countr_zero(low)) / 8;
    return 4 + static_cast<unsigned>(std::countr_zero(static_cast<std::uint32_t>(marks >> 32))) / 8;
  }
}

// The eight bytes from `at` as one number whose lowest byte is the first of them, on either
// byte order.
inline std::uint64_t eight_bytes_from(const char* at) {
  const std::uint64_t eight = word_at(at);
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(eight);
  return eight;
}
