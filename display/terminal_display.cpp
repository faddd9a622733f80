// A terminal's character set, learnt from the locale at the first byte that needs it.
#include "display/terminal_display.h"

#include <cstring>

#include "display/charset_conversion.h"
#include "display/cp437_glyphs.h"
#include "display/locale_charset.h"

namespace {

static_assert(longest_utf8_glyph <= longest_terminal_glyph, "room for either terminal's glyphs");

enum class charset_kind : unsigned char { unknown, utf8, latin1, other };

// What every terminal of the run shows, found at the first upper byte written to one.
struct display_state {
  charset_kind kind;
  const char* locale;             // the locale's whole name, for the columns of its glyphs
  const char* locale_path;        // LOCPATH, null where unset or not followed
  bool widths_opened;
  locale_widths widths;           // opened at the first glyph of several bytes
  charset_conversion conversion;  // any other set; converts nothing on a terminal of ASCII alone
  terminal_glyph_table glyphs;
  row_position rows[2];  // one a terminal, kept before the kind is known too
};

display_state display;

char lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The spellings of ISO-8859-1 that the C library's converter takes, in any case.
bool names_latin1(const char* name) {
  constexpr const char* spellings[] = {"iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1",
                                       "latin1"};
  for (const char* spelling : spellings) {
    std::size_t i = 0;
    while (spelling[i] != '\0' && lower_case(name[i]) == spelling[i]) ++i;
    if (spelling[i] == '\0' && name[i] == '\0') return true;
  }
  return false;
}

// An upper byte's glyph in the character set, or its ASCII form where the set lacks it.
// A glyph of several bytes (a set of Chinese, Japanese or Korean letters) may take two columns
// where DOS took one: the locale says how many, so that the row takes them back from its blanks.
[[gnu::cold]] terminal_glyph glyph_in_charset(unsigned char byte) {
  terminal_glyph glyph{};
  if (!charset_glyph(display.conversion, byte, glyph)) return ascii_terminal_glyph(byte);
  if (glyph.size > 1 && display.locale != nullptr) {
    if (!display.widths_opened) {
      display.widths_opened = true;
      display.widths = open_locale_widths(display.locale, display.locale_path);
    }
    const unsigned columns = glyph_columns(display.widths, utf16_glyph(byte));
    if (columns != 0) glyph.columns = static_cast<unsigned char>(columns);
  }
  return glyph;
}

// The locale's character set; for one of another set than UTF-8 its glyphs' source is set up.
charset_kind charset_kind_of_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
  const locale_charset locale = charset_of_locale(lc_all, lc_ctype, lang);
  if (locale.kind == locale_charset_kind::utf8) return charset_kind::utf8;
  // The character set's name, terminated; empty where the locale gives none that can be used.
  char name[longest_locale_name + 1];
  name[0] = '\0';
  if (locale.kind == locale_charset_kind::named) {
    std::memcpy(name, locale.name, locale.size);
    name[locale.size] = '\0';
  } else if (locale.kind == locale_charset_kind::of_locale &&
             charset_of_locale_data(locale.name, display.locale_path, name, sizeof name) &&
             charset_is_utf8(name, std::strlen(name))) {
    return charset_kind::utf8;
  }
  // ISO-8859-1 needs no converter (loading the C library's would cost a third of the run), and
  // as it shows every glyph in one column, its rows need no following.
  if (names_latin1(name)) return charset_kind::latin1;
  display.glyphs.glyph_of = glyph_in_charset;
  display.locale = locale.locale;
  if (name[0] != '\0') display.conversion = open_charset_conversion(name);
  return charset_kind::other;
}

}  // namespace

bool terminal_needs_locale(const char* bytes, std::size_t size) {
  return display.kind == charset_kind::unknown && end_of_lower_run(bytes, bytes + size) != bytes + size;
}

// Out of line: inlined into the writes, its setting up would run at each of them.
[[gnu::cold, gnu::noinline]] void learn_terminal_locale(const char* lc_all, const char* lc_ctype,
                                                        const char* lang,
                                                        const char* locale_path) {
  display.locale_path = locale_path;
  display.kind = charset_kind_of_locale(lc_all, lc_ctype, lang);
}

std::size_t terminal_shown(terminal_of terminal, const char* bytes, std::size_t size, char* out) {
  row_position& row = display.rows[terminal == terminal_of::standard_output ? 0 : 1];
  switch (display.kind) {
    case charset_kind::utf8: return utf8_glyphs(bytes, size, out);
    case charset_kind::latin1: return latin1_glyphs(bytes, size, out);
    // Until the first upper byte too the rows are followed, for a set whose glyphs are wider
    // than one column.
    default: return terminal_bytes(display.glyphs, row, bytes, size, out);
  }
}
