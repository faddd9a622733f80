// The glyphs that a DOS console showed for code page 437 bytes, as today's terminals take them.
//
// Bytes below 0x80 stay as they are (the console acts on the control bytes among them); each
// byte 0x80 to 0xFF becomes its code page 437 glyph.
#pragma once

#include <cstddef>

// The most bytes that one byte's glyph takes in UTF-8 (every glyph lies below U+10000).
constexpr std::size_t longest_utf8_glyph = 3;

// Writes the UTF-8 of the bytes' glyphs to out, which has room for longest_utf8_glyph bytes a
// byte, and returns how many bytes it wrote.
std::size_t utf8_glyphs(const char* bytes, std::size_t size, char* out);

// The byte's glyph as one UTF-16 unit.
char16_t utf16_glyph(unsigned char byte);
