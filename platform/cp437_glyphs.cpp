// The code page 437 glyphs in UTF-8 and UTF-16.
#include "platform/cp437_glyphs.h"

#include "platform/cp437_glyph_table.h"

namespace {

// Code points from here on take three bytes in UTF-8; below it, two (or one below 0x80).
constexpr char16_t first_three_byte_point = 0x800;

}  // namespace

char16_t utf16_glyph(unsigned char byte) {
  return byte < 0x80 ? char16_t{byte} : cp437_upper_glyphs[byte - 0x80];
}

std::size_t utf8_glyph(unsigned char byte, char* out) {
  const unsigned point = utf16_glyph(byte);
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  // Each continuation byte carries six bits under the marker 10xxxxxx.
  if (point < first_three_byte_point) {
    out[0] = static_cast<char>(0xC0 | point >> 6);
    out[1] = static_cast<char>(0x80 | (point & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | point >> 12);
  out[1] = static_cast<char>(0x80 | (point >> 6 & 0x3F));
  out[2] = static_cast<char>(0x80 | (point & 0x3F));
  return 3;
}
