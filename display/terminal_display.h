// What a terminal receives for the console's code page 437 bytes on a POSIX system: the glyphs
// as its locale's character set writes them (UTF-8, the set's own through the C library's
// conversion, or ASCII forms where the set lacks a glyph).
//
// The locale is learnt, and its set's conversion opened, at the first byte that needs them (0x80
// and above): until then every byte goes as it is, and a run whose texts need no glyph (7.00)
// pays for neither.
#pragma once

#include <cstddef>

#include "display/terminal_glyphs.h"

enum class terminal_of : unsigned char { standard_output, standard_error };

// Whether the bytes need the character set of the locale, which the display has not learnt yet:
// one of them is 0x80 or above.
bool terminal_needs_locale(const char* bytes, std::size_t size);

// Learns the locale's character set from the environment's LC_ALL, LC_CTYPE and LANG, which the
// writer of the terminal reads for it (each null where it is not set; locale_charset.h), and
// LOCPATH where the display reads the compiled locales itself (terminal_reads_locale_path).
void learn_terminal_locale(const char* lc_all, const char* lc_ctype, const char* lang,
                           const char* locale_path);

// Whether learn_terminal_locale follows LOCPATH: only a static build's own reading of the
// compiled locales does (charset_conversion.h); the C library reads it itself.
#if TARVEX_READ_LOCALE_FILES
constexpr bool terminal_reads_locale_path = true;
#else
constexpr bool terminal_reads_locale_path = false;
#endif

// Writes what the terminal receives for the bytes to out, which has room for
// longest_terminal_glyph bytes a byte, and returns how many bytes it wrote: until the locale is
// learnt, the bytes below 0x80 as they are. Each terminal's row carries from one call to the next.
std::size_t terminal_shown(terminal_of terminal, const char* bytes, std::size_t size, char* out);
