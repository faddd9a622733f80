/* Tells the end-to-end runner what the target's C library knows, so that a row that needs a
 * character set or a locale runs only where the library has it:
 *   c_library_probe charset NAME   exits 0 where iconv converts UTF-8 into the set
 *   c_library_probe locale NAME    prints the character set of the locale's data, exits 0
 * Either exits 3 (LACKS) where the library has no such set or locale; any other exit is a probe
 * that failed (a sanitizer's report, a crash), which the runner tells apart. What it opens it
 * closes again, so that a leak check (AddressSanitizer's) finds nothing to report. */
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

enum { LACKS = 3, USAGE = 2 };

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "charset") == 0) {
    const iconv_t conversion = iconv_open(argv[2], "UTF-8");
    if (conversion == (iconv_t)-1) return LACKS;
    iconv_close(conversion);
    return 0;
  }
  if (argc == 3 && strcmp(argv[1], "locale") == 0) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, argv[2], (locale_t)0);
    if (locale == (locale_t)0) return LACKS;
    puts(nl_langinfo_l(CODESET, locale));
    freelocale(locale);
    return 0;
  }
  fputs("usage: c_library_probe charset NAME | locale NAME\n", stderr);
  return USAGE;
}
