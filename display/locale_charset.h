// Which character set the user's locale names, read from the environment as the C library reads
// it, without loading the locale.
#pragma once

#include <cstddef>

// What the locale of character types says of the terminal's character set.
enum class locale_charset_kind : unsigned char {
  ascii,      // C, POSIX, unset, or a name that the C library refuses or no converter may take
  utf8,       // the name's character set is UTF-8
  named,      // the name carries another character set
  of_locale,  // the name carries none (de_DE, de_DE@euro): the locale's own data says which
};

struct locale_charset {
  locale_charset_kind kind;
  // named: the character set's name inside the locale's name (not terminated there);
  // of_locale: the locale's whole name (terminated); otherwise null.
  const char* name;
  std::size_t size;  // the length of name
  // The whole name of the locale that decides (terminated), for what else its data says (the
  // columns of its glyphs); null where none decides.
  const char* locale;
};

// The longest locale name that the C library takes; a longer one it refuses.
constexpr std::size_t longest_locale_name = 255;

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty (each may be null) decides,
// read as language[_territory][.charset][@modifier]: the character set runs from the first dot
// to the modifier. A charset name may hold letters, digits and - _ . : + only (a slash would
// pass options to the converter).
locale_charset charset_of_locale(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether a character set's name says UTF-8 as the C library compares them: its letters and
// digits, in any case, spell utf8 ("UTF-8", "utf8").
bool charset_is_utf8(const char* name, std::size_t size);
