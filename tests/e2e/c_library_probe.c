/* Tells the end-to-end runner what the target's C library knows, so that a row that needs a
 * character set or a locale runs only where the library has it:
 *   c_library_probe charset NAME   exits 0 where iconv converts UTF-8 into the set
  *   c_library_probe locale NAME    prints the character set of the locale's data, exits 0
 *   c_library_probe convert NAME TEXT  exits 0 where iconv converts the UTF-8 text into the set
 *                                  exactly (EUC-JP's o with diaeresis only where the library
 *                                  has the supplementary kanji set, JIS X 0212)
 * Each exits 3 (LACKS) where the library has no such set or locale, or converts the text only
 * approximately; any other exit is a probe that failed (a sanitizer's report, a crash), which
 * the runner tells apart. What it opens it closes again, so that a leak check
 * (AddressSanitizer's) finds nothing to report. */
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
  if (argc == 4 && strcmp(argv[1], "convert") == 0) {
    const iconv_t descriptor = iconv_open(argv[2], "UTF-8");
    if (descriptor == (iconv_t)-1) return LACKS;
    char converted[64];
    char* in = argv[3];
    size_t in_left = strlen(in);
    char* out = converted;
    size_t out_left = sizeof converted;
    /* Any character converted approximately counts as not converted. */
    size_t approximate = iconv(descriptor, &in, &in_left, &out, &out_left);
    iconv_close(descriptor);
    return approximate != 0 || in_left != 0 ? LACKS : 0;
  }
  if (argc == 3 && strcmp(argv[1], "locale") == 0) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, argv[2], (locale_t)0);
    if (locale == (locale_t)0) return LACKS;
    puts(nl_langinfo_l(CODESET, locale));
    freelocale(locale);
    return 0;
  }
  fputs("usage: c_library_probe charset NAME | locale NAME | convert NAME TEXT\n", stderr);
  return USAGE;
}
