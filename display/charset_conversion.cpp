// iconv and the locale's character set, found in the C library at their first use.
#include "display/charset_conversion.h"

#include <cstring>
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

#include "display/cp437_glyphs.h"

namespace {

// The C library's functions that a terminal of another character set needs. Called directly,
// each would be a relocation that the dynamic loader works through at every start (the bench
// measures what that costs), and newlocale would add a symbol version to check; looked up here,
// dlsym's one relocation serves them all, and only a run that uses them looks them up.
struct c_library_functions {
  bool looked_up;
  decltype(&::iconv_open) iconv_open;
  decltype(&::iconv) iconv;
  decltype(&::iconv_close) iconv_close;
  decltype(&::newlocale) newlocale;
  decltype(&::nl_langinfo_l) nl_langinfo_l;
  decltype(&::freelocale) freelocale;
  decltype(&::uselocale) uselocale;
  decltype(&::wcwidth) wcwidth;
};

c_library_functions functions;

template <class Function>
void look_up(Function& function, const char* name) {
  void* const found = dlsym(RTLD_DEFAULT, name);
  static_assert(sizeof function == sizeof found, "a function's address fits an object pointer");
  std::memcpy(&function, &found, sizeof function);
}

// The functions, each null where the C library lacks it.
const c_library_functions& c_library() {
  if (!functions.looked_up) {
    functions.looked_up = true;
#if TARVEX_LINKED_ICONV
    // A static program has no dynamic loader to ask: the C library's own functions are linked.
    functions.iconv_open = &::iconv_open;
    functions.iconv = &::iconv;
    functions.iconv_close = &::iconv_close;
#if !TARVEX_READ_LOCALE_FILES
    functions.newlocale = &::newlocale;
    functions.nl_langinfo_l = &::nl_langinfo_l;
    functions.freelocale = &::freelocale;
    functions.uselocale = &::uselocale;
    functions.wcwidth = &::wcwidth;
#endif
#else
    look_up(functions.iconv_open, "iconv_open");
    look_up(functions.iconv, "iconv");
    look_up(functions.iconv_close, "iconv_close");
    look_up(functions.newlocale, "newlocale");
    look_up(functions.nl_langinfo_l, "nl_langinfo_l");
    look_up(functions.freelocale, "freelocale");
    look_up(functions.uselocale, "uselocale");
    look_up(functions.wcwidth, "wcwidth");
#endif
  }
  return functions;
}

// Converts all of one text from the initial state back to it; false unless every character
// converted exactly and the result fits.
bool convert(iconv_t descriptor, const char* text, std::size_t size, char* out,
             std::size_t room, std::size_t& written) {
  const c_library_functions& c = c_library();
  c.iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in_at = const_cast<char*>(text);  // iconv's parameter; it reads the text only
  std::size_t in_left = size;
  char* out_at = out;
  std::size_t out_left = room;
  // iconv counts the characters that it converted approximately: any of them is a failure.
  if (c.iconv(descriptor, &in_at, &in_left, &out_at, &out_left) != 0) return false;
  if (c.iconv(descriptor, nullptr, nullptr, &out_at, &out_left) != 0) return false;
  written = room - out_left;
  return true;
}

// Whether the set writes the bytes 1 to 0x7F as themselves.
bool extends_ascii(iconv_t descriptor) {
  char ascii[0x7F];
  for (unsigned i = 0; i < sizeof ascii; ++i) ascii[i] = static_cast<char>(i + 1);
  char out[2 * sizeof ascii];  // room to see a longer result
  std::size_t written = 0;
  if (!convert(descriptor, ascii, sizeof ascii, out, sizeof out, written)) return false;
  if (written != sizeof ascii) return false;
  // Compared here, not by memcmp: a call of the C library's that no other path makes would be
  // one more relocation at every start.
  for (std::size_t i = 0; i < written; ++i) {
    if (out[i] != ascii[i]) return false;
  }
  return true;
}

}  // namespace

charset_conversion open_charset_conversion(const char* name) {
  const c_library_functions& c = c_library();
  if (c.iconv_open == nullptr || c.iconv == nullptr || c.iconv_close == nullptr) {
    return {nullptr, nullptr};
  }
  const iconv_t failed = reinterpret_cast<iconv_t>(-1);  // iconv_open's failure
  const iconv_t descriptor = c.iconv_open(name, "UTF-8");
  if (descriptor == failed) return {nullptr, nullptr};
  const iconv_t back = c.iconv_open("UTF-8", name);
  if (back == failed || !extends_ascii(descriptor)) {
    c.iconv_close(descriptor);
    if (back != failed) c.iconv_close(back);
    return {nullptr, nullptr};
  }
  return {descriptor, back};
}

bool charset_glyph(charset_conversion conversion, unsigned char byte, terminal_glyph& glyph) {
  if (conversion.descriptor == nullptr) return false;
  char utf8[longest_utf8_glyph];
  const char upper = static_cast<char>(byte);
  const std::size_t utf8_size = utf8_glyphs(&upper, 1, utf8);
  std::size_t written = 0;
  if (!convert(conversion.descriptor, utf8, utf8_size, glyph.bytes, sizeof glyph.bytes, written) ||
      written == 0) {
    return false;
  }
  // The bytes must read back as the glyph: the C library writes some glyphs, without counting
  // them approximate, as bytes of another character (EUC-JP the yen sign as the backslash,
  // CP922 the light shade as the control character 0x80).
  char read_back[longest_utf8_glyph];
  std::size_t read_size = 0;
  if (!convert(conversion.back, glyph.bytes, written, read_back, sizeof read_back, read_size) ||
      read_size != utf8_size) {
    return false;
  }
  for (std::size_t i = 0; i < utf8_size; ++i) {
    if (read_back[i] != utf8[i]) return false;
  }
  glyph.size = static_cast<unsigned char>(written);
  glyph.columns = 1;
  return true;
}

#if TARVEX_READ_LOCALE_FILES
// The C library takes every locale name, as UTF-8: the locale's data is read from the system's
// compiled locales instead.
locale_widths open_locale_widths(const char* locale_name, const char* locale_path) {
  return {open_compiled_locale_widths(locale_name, system_locale_places(locale_path))};
}

unsigned glyph_columns(locale_widths widths, char32_t code_point) {
  return compiled_glyph_columns(widths.compiled, code_point);
}

bool charset_of_locale_data(const char* locale_name, const char* locale_path, char* out,
                            std::size_t size) {
  return charset_of_compiled_locale(locale_name, system_locale_places(locale_path), out, size);
}
#else
// The C library follows LOCPATH itself.
locale_widths open_locale_widths(const char* locale_name, const char*) {
  const c_library_functions& c = c_library();
  if (c.newlocale == nullptr || c.uselocale == nullptr || c.wcwidth == nullptr) return {nullptr};
  return {c.newlocale(LC_CTYPE_MASK, locale_name, static_cast<locale_t>(nullptr))};
}

unsigned glyph_columns(locale_widths widths, char32_t code_point) {
  if (widths.locale == static_cast<locale_t>(nullptr)) return 0;
  const c_library_functions& c = c_library();
  const locale_t before = c.uselocale(widths.locale);
  const int columns = c.wcwidth(static_cast<wchar_t>(code_point));
  c.uselocale(before);
  return columns == 1 || columns == 2 ? static_cast<unsigned>(columns) : 0;
}

bool charset_of_locale_data(const char* locale_name, const char*, char* out, std::size_t size) {
  const c_library_functions& c = c_library();
  if (c.newlocale == nullptr || c.nl_langinfo_l == nullptr || c.freelocale == nullptr) return false;
  const locale_t locale = c.newlocale(LC_CTYPE_MASK, locale_name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const char* const charset = c.nl_langinfo_l(CODESET, locale);
  const std::size_t length = charset != nullptr ? std::strlen(charset) : size;
  const bool fits = length < size;
  if (fits) std::memcpy(out, charset, length + 1);
  c.freelocale(locale);
  return fits;
}
#endif
