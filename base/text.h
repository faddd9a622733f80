// Texts as the console receives them: byte spans, and code page 437 literals written in UTF-8.
#pragma once

#include <cstddef>

// A span of bytes to write; it owns nothing.
struct text_view {
  const char* bytes;
  std::size_t size;
};

namespace cp437_detail {

// A UTF-8 literal captured as a template argument.
template <std::size_t N>
struct utf8_literal {
  char chars[N];
  consteval utf8_literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
};

// The converted bytes; never longer than the UTF-8 source.
template <std::size_t N>
struct cp437_bytes {
  char bytes[N];
  std::size_t size;
};

// Not constexpr: reaching it in a constant evaluation stops the compilation there.
void letter_has_no_cp437_byte();
void only_one_and_two_byte_utf8_sequences_are_expected();

// The code page 437 byte of one code point; a letter outside the table stops the compilation.
consteval unsigned char cp437_of(unsigned code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  switch (code_point) {
    case 0xE4: return 0x84;  // ä
    case 0xF6: return 0x94;  // ö
    case 0xFC: return 0x81;  // ü
    case 0xDF: return 0xE1;  // ß
    case 0xDC: return 0x9A;  // Ü
    case 0xC4: return 0x8E;  // Ä
    case 0xD6: return 0x99;  // Ö
    default: letter_has_no_cp437_byte(); return 0;
  }
}

template <utf8_literal S>
consteval cp437_bytes<sizeof(S.chars)> convert() {
  cp437_bytes<sizeof(S.chars)> out{};
  constexpr std::size_t length = sizeof(S.chars) - 1;  // without the terminating NUL
  std::size_t i = 0;
  while (i < length) {
    const auto lead = static_cast<unsigned char>(S.chars[i]);
    unsigned code_point = lead;
    if (lead >= 0xC0 && lead < 0xE0 && i + 1 < length) {
      code_point = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(S.chars[i + 1]) & 0x3Fu);
      i += 2;
    } else if (lead < 0x80) {
      i += 1;
    } else {
      only_one_and_two_byte_utf8_sequences_are_expected();
      return out;
    }
    out.bytes[out.size++] = static_cast<char>(cp437_of(code_point));
  }
  return out;
}

// One constant per literal, in read-only storage: no start-up work.
template <utf8_literal S>
inline constexpr auto storage = convert<S>();

}  // namespace cp437_detail

// "Fakultät"_cp437 is the text in code page 437 bytes, converted at compile time.
template <cp437_detail::utf8_literal S>
constexpr text_view operator""_cp437() {
  return {cp437_detail::storage<S>.bytes, cp437_detail::storage<S>.size};
}
