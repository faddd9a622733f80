// Eight bytes of a text taken as one 64-bit word, the masks that test all eight at once, and the
// one copy of a run of bytes that goes a word at a time.
#pragma once

#include <bit>
#include <cstddef>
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
    return static_cast<unsigned>(__builtin_ctzll(marks)) / 8;  // of a word that is not zero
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

// The one word trick of the console, the glyphs and the rows: copies the bytes from `from` to `to`
// as they are, up to the first one that `marks` marks or up to `end`, and returns how many it
// copied. `marks` gives the top bit of each marked byte of eight (the first in the lowest byte),
// and maybe of bytes after one: its lowest is exact. Sixteen or eight bytes go at once, each word
// stored whole as it is tested: so `to` has room for end - from bytes and may receive more than
// the run. The last bytes, fewer than eight, go as the last eight, stored over the bytes before
// `to`, where none of the eight is marked and all lie from `start` on: from there the caller has
// put each unmarked byte as it is, right before the next one's place. The rest go one at a time.
// Our own loop, not memchr and memcpy: a call of the C library costs its lazy binding
// (bench/README.md, "Lazy bindings"). Always inlined: as a call of its own it would cost each
// stop of a run more than its copying.
template <std::uint64_t (*marks)(std::uint64_t eight)>
[[gnu::always_inline]] inline std::size_t copy_before_mark(const char* start, const char* from,
                                                           const char* end, char* to) {
  const char* at = from;
  for (; end - at >= 16; at += 16) {  // the most common: sixteen bytes, none of them marked
    std::memcpy(to + (at - from), at, 16);
    const std::uint64_t first = marks(eight_bytes_from(at));
    const std::uint64_t second = marks(eight_bytes_from(at + 8));
    if ((first | second) != 0) {
      const std::size_t before = static_cast<std::size_t>(at - from) + (first == 0 ? 8 : 0);
      return before + bytes_before_first_mark(first == 0 ? second : first);
    }
  }
  if (end - at >= 8) {
    std::memcpy(to + (at - from), at, 8);
    const unsigned unmarked = bytes_before_first_mark(marks(eight_bytes_from(at)));
    if (unmarked < 8) return static_cast<std::size_t>(at - from) + unmarked;
    at += 8;
  }
  const std::ptrdiff_t left = end - at;
  if (left > 0 && end - start >= 8 && marks(word_at(end - 8)) == 0) {
    std::memcpy(to + (end - 8 - from), end - 8, 8);
    return static_cast<std::size_t>(end - from);
  }
  for (; at != end && (marks(static_cast<unsigned char>(*at)) & 0x80) == 0; ++at) {
    to[at - from] = *at;
  }
  return static_cast<std::size_t>(at - from);
}
