// Fuzzes the conversion into a character set by its name (open_charset_conversion,
// charset_glyph): a set that opens writes the bytes 1 to 0x7F as themselves, and each glyph it
// gives for an upper byte has 1 to 4 bytes, takes one column, and converts back into exactly
// that byte's glyph.
//
// Input: the set's name (up to its first NUL byte, at most 64 bytes).
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/charset_conversion.h"
#include "display/cp437_glyphs.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& name, unsigned byte) {
  std::fprintf(stderr, "charset glyphs: %s, set \"%s\", byte 0x%02X\n", what, name.c_str(), byte);
  std::abort();
}

// The text converted from one set into another by the C library, or "" with ok false.
std::string converted(const char* to, const char* from, const std::string& text, bool& ok) {
  ok = false;
  const iconv_t descriptor = iconv_open(to, from);
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return "";
  char out[64];
  char* in_at = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_at = out;
  std::size_t out_left = sizeof out;
  ok = iconv(descriptor, &in_at, &in_left, &out_at, &out_left) == 0 &&
       iconv(descriptor, nullptr, nullptr, &out_at, &out_left) == 0;
  iconv_close(descriptor);
  return std::string(out, sizeof out - out_left);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
  const charset_conversion conversion = open_charset_conversion(name.c_str());
  if (conversion.descriptor == nullptr) return 0;
  for (unsigned byte = 1; byte < 0x80; ++byte) {
    bool ok = false;
    const std::string ascii(1, static_cast<char>(byte));
    if (converted(name.c_str(), "UTF-8", ascii, ok) != ascii || !ok) {
      fail("ASCII not written as itself", name, byte);
    }
  }
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    terminal_glyph glyph{};
    if (!charset_glyph(conversion, static_cast<unsigned char>(byte), glyph)) continue;
    if (glyph.size < 1 || glyph.size > 4) fail("a glyph of no bytes or more than 4", name, byte);
    if (glyph.columns != 1) fail("a glyph of another column count than one", name, byte);
    char utf8[longest_utf8_glyph];
    const char upper = static_cast<char>(byte);
    const std::string expected(utf8, utf8_glyphs(&upper, 1, utf8));
    bool ok = false;
    const std::string back = converted("UTF-8", name.c_str(), std::string(glyph.bytes, glyph.size), ok);
    if (!ok || back != expected) fail("a glyph that does not convert back into its own", name, byte);
  }
  iconv_close(conversion.descriptor);
  iconv_close(conversion.back);
  return 0;
}
