// The code page 437 glyphs in UTF-8 and UTF-16.
#include "platform/cp437_glyphs.h"

#include <cstdint>
#include <cstring>

#include "platform/cp437_glyph_table.h"

namespace {

// One upper glyph in UTF-8: its lead byte, then six bits in each continuation byte 10xxxxxx.
struct utf8_glyph {
  char bytes[longest_utf8_glyph];
  unsigned char size;
};

constexpr utf8_glyph utf8_of(char16_t point) {
  if (point < 0x800) {
    return {{static_cast<char>(0xC0 | point >> 6), static_cast<char>(0x80 | (point & 0x3F)), 0}, 2};
  }
  return {{static_cast<char>(0xE0 | point >> 12), static_cast<char>(0x80 | (point >> 6 & 0x3F)),
           static_cast<char>(0x80 | (point & 0x3F))},
          3};
}

struct utf8_table {
  utf8_glyph upper[128];
};

// Encoded at compile time: a run converts by lookup, with no start-up work.
constexpr utf8_table upper_utf8 = [] {
  utf8_table table{};
  for (unsigned i = 0; i < 128; ++i) table.upper[i] = utf8_of(cp437_upper_glyphs[i]);
  return table;
}();

// The top bit of each of eight bytes: set only in bytes 0x80 to 0xFF.
constexpr std::uint64_t top_bits = 0x8080808080808080;

// The end of the run of bytes below 0x80 that starts at `from`, found eight bytes at a time
// while none of them has its top bit set.
const char* end_of_lower_run(const char* from, const char* end) {
  while (end - from >= 8) {
    std::uint64_t eight;
    std::memcpy(&eight, from, sizeof eight);
    if ((eight & top_bits) != 0) break;
    from += 8;
  }
  while (from != end && static_cast<unsigned char>(*from) < 0x80) ++from;
  return from;
}

}  // namespace

char16_t utf16_glyph(unsigned char byte) {
  return byte < 0x80 ? char16_t{byte} : cp437_upper_glyphs[byte - 0x80];
}

std::size_t utf8_glyphs(const char* bytes, std::size_t size, char* out) {
  char* const start = out;
  const char* const end = bytes + size;
  while (bytes != end) {
    // The run of bytes below 0x80 goes as it is, in one copy.
    const char* const run_end = end_of_lower_run(bytes, end);
    std::memcpy(out, bytes, static_cast<std::size_t>(run_end - bytes));
    out += run_end - bytes;
    bytes = run_end;
    if (bytes == end) break;
    // All three bytes are copied, the glyph's size counted: the room of three a byte allows it.
    const utf8_glyph& glyph = upper_utf8.upper[static_cast<unsigned char>(*bytes) - 0x80];
    std::memcpy(out, glyph.bytes, longest_utf8_glyph);
    out += glyph.size;
    ++bytes;
  }
  return static_cast<std::size_t>(out - start);
}
