// The glyphs that a DOS console showed for code page 437 bytes, as today's terminals take them.
//
// Bytes below 0x80 stay as they are (the console acts on the control bytes among them); each
// byte 0x80 to 0xFF becomes its code page 437 glyph, or its ASCII form where a terminal cannot
// show the glyph.
#pragma once

#include <cstddef>

#include "base/text.h"

// The most bytes that one byte's glyph takes in UTF-8 (every glyph lies below U+10000).
constexpr std::size_t longest_utf8_glyph = 3;

// The end of the run of bytes below 0x80 that starts at `from`: the first upper byte, or end.
const char* end_of_lower_run(const char* from, const char* end);

// Writes the UTF-8 of the bytes' glyphs to out, which has room for longest_utf8_glyph bytes a
// byte, and returns how many bytes it wrote.
std::size_t utf8_glyphs(const char* bytes, std::size_t size, char* out);

// Writes the ISO-8859-1 of the bytes' glyphs to out, which has room for size bytes, and returns
// how many bytes it wrote: each glyph below U+0100 as its byte, every other one as its ASCII form,
// which is one letter for each of them (so every glyph takes the one column DOS gave it).
std::size_t latin1_glyphs(const char* bytes, std::size_t size, char* out);

// The byte's glyph as one UTF-16 unit.
char16_t utf16_glyph(unsigned char byte);

// The most characters in an upper byte's ASCII form ("1/2").
constexpr std::size_t longest_ascii_form = 3;

// The ASCII form of an upper byte's glyph (0x80 to 0xFF), for a terminal that cannot show the
// glyph: the umlauts and ß in the German transliteration (ä ae, Ö Oe, ß ss), every other Latin
// letter without its mark (é e, Ç C; æ ae, ƒ f), raised and ordinal forms as plain ones (ª a,
// ² 2), fractions with a slash (½ 1/2), the no-break space as a blank, and every other glyph
// (symbols, box drawing, Greek letters) as one question mark. Its bytes lie in a row of
// longest_ascii_form bytes, zero after the form, so that all of them may be copied at once.
text_view ascii_form(unsigned char byte);
