// The C library's conversion into a terminal's character set (iconv), and the character set of a
// locale's data, on a POSIX system.
//
// Both are looked up in the C library at their first use, not linked: a run that writes to no
// terminal of another character set binds nothing more at its start than it did without them
// (bench/README.md, "Lazy bindings"). A static build links them; where its C library has no
// locale data (musl), the locale's character set and glyph columns come from the system's
// compiled locales (TARVEX_READ_LOCALE_FILES, display/locale_files.h).
#pragma once

#include <cstddef>
#include <iconv.h>
#include <locale.h>

#include "display/terminal_glyphs.h"
#if TARVEX_READ_LOCALE_FILES
#include "display/locale_files.h"
#endif

// A conversion from UTF-8 into one character set, and back to check it; a null descriptor
// converts nothing.
struct charset_conversion {
  iconv_t descriptor;
  iconv_t back;
};

// The conversion into the named set (a terminated name): one that converts nothing where the C
// library does not know the set, or where the set does not write the bytes 1 to 0x7F as
// themselves (UTF-16, EBCDIC), which the console writes untranslated.
charset_conversion open_charset_conversion(const char* name);

// The upper byte's glyph in the set, one column wide; false where the set lacks it, the C
// library would write it only approximately or as bytes that the set reads as another
// character, or its bytes exceed longest_terminal_glyph.
bool charset_glyph(charset_conversion conversion, unsigned char byte, terminal_glyph& glyph);

// A locale's data for the columns of its glyphs; a null locale (a closed file) tells none.
struct locale_widths {
#if TARVEX_READ_LOCALE_FILES
  compiled_locale_widths compiled;
#else
  locale_t locale;
#endif
};

// The named locale's widths (a terminated name): none where the C library has no such locale.
// locale_path is LOCPATH's value (null where unset): the reading of the compiled locales follows
// it, the C library reads it itself.
locale_widths open_locale_widths(const char* locale_name, const char* locale_path);

// How many columns a terminal in the locale gives the glyph of the code point, as the C
// library's wcwidth there says: 1 or 2, or 0 where it cannot tell.
unsigned glyph_columns(locale_widths widths, char32_t code_point);

// Writes the character set of the named locale's data (nl_langinfo's CODESET) to out, which has
// room for size bytes, terminated; false where the C library has no such locale or the name
// does not fit. locale_path as for open_locale_widths.
bool charset_of_locale_data(const char* locale_name, const char* locale_path, char* out,
                            std::size_t size);
