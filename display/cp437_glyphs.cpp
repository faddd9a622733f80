// The code page 437 glyphs in UTF-8 and UTF-16, and their ASCII forms.
#include "display/cp437_glyphs.h"

#include <cstdint>
#include <cstring>

#include "display/cp437_glyph_table.h"
#include "base/eight_bytes.h"
#include "base/expects.h"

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

// The ASCII form of each upper byte, 0x80 + index (the rule in cp437_glyphs.h).
constexpr const char* upper_ascii_forms[128] = {
    "C", "ue", "e", "a", "ae", "a", "a", "c",      // 0x80 Ç ü é â ä à å ç
    "e", "e", "e", "i", "i", "i", "Ae", "A",       // 0x88 ê ë è ï î ì Ä Å
    "E", "ae", "AE", "o", "oe", "o", "u", "u",     // 0x90 É æ Æ ô ö ò û ù
    "y", "Oe", "Ue", "?", "?", "?", "?", "f",      // 0x98 ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "a", "i", "o", "u", "n", "N", "a", "o",        // 0xA0 á í ó ú ñ Ñ ª º
    "?", "?", "?", "1/2", "1/4", "?", "?", "?",    // 0xA8 ¿ ⌐ ¬ ½ ¼ ¡ « »
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xB0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xB8 ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xC0 └ ┴ ┬ ├ ─ ┼ ╞ ╟
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xC8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xD0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xD8 ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "?", "ss", "?", "?", "?", "?", "?", "?",       // 0xE0 α ß Γ π Σ σ µ τ
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xE8 Φ Θ Ω δ ∞ φ ε ∩
    "?", "?", "?", "?", "?", "?", "?", "?",        // 0xF0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    "?", "?", "?", "?", "n", "2", "?", " ",        // 0xF8 ° ∙ · √ ⁿ ² ■ (no-break space)
};

struct ascii_form_table {
  char bytes[128][longest_ascii_form];
  unsigned char size[128];
};

// Measured and copied at compile time: a form is a span, with no start-up work.
constexpr ascii_form_table upper_ascii = [] {
  ascii_form_table table{};
  for (unsigned i = 0; i < 128; ++i) {
    unsigned char size = 0;
    for (const char* c = upper_ascii_forms[i]; *c != '\0'; ++c) table.bytes[i][size++] = *c;
    table.size[i] = size;
  }
  return table;
}();

constexpr bool forms_above_latin1_are_one_letter() {
  for (unsigned i = 0; i < 128; ++i) {
    if (cp437_upper_glyphs[i] > 0xFF && upper_ascii.size[i] != 1) return false;
  }
  return true;
}
static_assert(forms_above_latin1_are_one_letter(), "ISO-8859-1 shows every glyph in one column");

struct latin1_table {
  char upper[128];
};

// Each glyph below U+0100 is its ISO-8859-1 byte, every other one its ASCII form, which is one
// letter for each of them: so the set shows every glyph in one column. Made at compile time.
constexpr latin1_table upper_latin1 = [] {
  latin1_table table{};
  for (unsigned i = 0; i < 128; ++i) {
    const char16_t point = cp437_upper_glyphs[i];
    table.upper[i] = static_cast<char>(point <= 0xFF ? point : upper_ascii.bytes[i][0]);
  }
  return table;
}();

bool has_upper_byte(const char* eight_bytes) { return (word_at(eight_bytes) & top_bits) != 0; }

// All three bytes are copied, the glyph's size counted: the room of three a byte allows it.
char* put_utf8_glyph(unsigned char upper, char* out) {
  const utf8_glyph& glyph = upper_utf8.upper[upper - 0x80];
  std::memcpy(out, glyph.bytes, longest_utf8_glyph);
  return out + glyph.size;
}

char* put_latin1_glyph(unsigned char upper, char* out) {
  *out = upper_latin1.upper[upper - 0x80];
  return out + 1;
}

// The top bit of each upper byte of eight.
std::uint64_t upper_bits(std::uint64_t eight) { return eight & top_bits; }

// Writes the bytes to out, each upper byte as its glyph in ISO-8859-1 where latin1 is set, else
// in UTF-8, and returns how many bytes it wrote; out has room for one byte a byte at least
// (copy_before_mark's room). One copy of the code for both sets: two would take the program a
// page more.
[[gnu::noinline]] std::size_t glyphs_of(const char* bytes, std::size_t size, char* out,
                                        bool latin1) {
  const char* const start = bytes;
  const char* const end = bytes + size;
  char* const first = out;
  while (true) {
    const std::size_t lower = copy_before_mark<upper_bits>(start, bytes, end, out);
    bytes += lower;
    out += lower;
    if (bytes == end) return static_cast<std::size_t>(out - first);
    const auto upper = static_cast<unsigned char>(*bytes++);
    out = latin1 ? put_latin1_glyph(upper, out) : put_utf8_glyph(upper, out);
  }
}

}  // namespace

// Eight bytes at a time while none of them has its top bit set; the last eight of a span of
// eight or more are read at once too, overlapping those before, so that a span without an upper
// byte (most of the console's) is never read a byte at a time.
const char* end_of_lower_run(const char* from, const char* end) {
  const bool at_least_eight = end - from >= 8;
  while (end - from >= 8 && !has_upper_byte(from)) from += 8;
  if (at_least_eight && from != end && end - from < 8 && !has_upper_byte(end - 8)) return end;
  while (from != end && static_cast<unsigned char>(*from) < 0x80) ++from;
  return from;
}

text_view ascii_form(unsigned char byte) {
  TARVEX_EXPECTS(byte >= 0x80);
  const unsigned index = byte - 0x80u;
  return {upper_ascii.bytes[index], upper_ascii.size[index]};
}

char16_t utf16_glyph(unsigned char byte) {
  return byte < 0x80 ? char16_t{byte} : cp437_upper_glyphs[byte - 0x80];
}

std::size_t utf8_glyphs(const char* bytes, std::size_t size, char* out) {
  return glyphs_of(bytes, size, out, false);
}

std::size_t latin1_glyphs(const char* bytes, std::size_t size, char* out) {
  return glyphs_of(bytes, size, out, true);
}
