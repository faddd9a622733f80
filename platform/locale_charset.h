// Which character set the user's locale names, read from the environment without setlocale.
#pragma once

// Whether the locale of character types is UTF-8: the first of LC_ALL, LC_CTYPE and LANG that
// is set and not empty (each may be null) decides, by the character set that its name carries
// (language[_territory][.charset][@modifier]): "UTF-8" or "utf8", in any case. A name without
// a character set (C, POSIX, de_DE) is not UTF-8.
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);
