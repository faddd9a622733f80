// The locale's character set, as the C library would take it from the environment.
#include "display/locale_charset.h"

namespace {

bool is_set(const char* value) { return value != nullptr && value[0] != '\0'; }

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters that a character set's name may hold, for the converter to take it as a name.
bool may_name_a_charset(char c) {
  return is_letter_or_digit(c) || c == '-' || c == '_' || c == '.' || c == ':' || c == '+';
}

bool names_a_charset(const char* from, const char* end) {
  for (; from != end; ++from) {
    if (!may_name_a_charset(*from)) return false;
  }
  return true;
}

// The length of a terminated name, or longest_locale_name + 1 for any longer one: a name is read
// no further than that.
std::size_t bounded_length(const char* name) {
  std::size_t length = 0;
  while (length <= longest_locale_name && name[length] != '\0') ++length;
  return length;
}

bool spells(const char* name, std::size_t size, const char* word) {
  std::size_t i = 0;
  for (; i < size && word[i] != '\0'; ++i) {
    if (name[i] != word[i]) return false;
  }
  return i == size && word[i] == '\0';
}

}  // namespace

bool charset_is_utf8(const char* name, std::size_t size) {
  const char* const word = "utf8";
  std::size_t matched = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!is_letter_or_digit(name[i])) continue;  // the C library compares without the rest
    if (word[matched] == '\0' || lower_case(name[i]) != word[matched]) return false;
    ++matched;
  }
  return word[matched] == '\0';
}

locale_charset charset_of_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
  constexpr locale_charset ascii{locale_charset_kind::ascii, nullptr, 0, nullptr};
  const char* const name = is_set(lc_all) ? lc_all : is_set(lc_ctype) ? lc_ctype : lang;
  if (!is_set(name)) return ascii;
  const std::size_t length = bounded_length(name);
  if (length > longest_locale_name) return ascii;  // the C library refuses it
  if (spells(name, length, "C") || spells(name, length, "POSIX")) return ascii;
  const char* const end = name + length;
  const char* mark = name;  // the dot that opens the character set, or the modifier's @
  while (mark != end && *mark != '.' && *mark != '@' && *mark != '/') ++mark;
  const char* const charset = mark == end ? end : mark + 1;
  const char* charset_end = charset;
  while (charset_end != end && *charset_end != '@') ++charset_end;
  // No character set in the name: the locale's data says which. A name with a slash (a locale's
  // folder given by path) goes there too; Debian 12's C library refuses such names, so the
  // terminal receives the ASCII forms.
  if (mark == end || *mark != '.' || charset == charset_end) {
    return {locale_charset_kind::of_locale, name, length, name};
  }
  if (!names_a_charset(charset, charset_end)) return ascii;
  const std::size_t size = static_cast<std::size_t>(charset_end - charset);
  if (charset_is_utf8(charset, size)) return {locale_charset_kind::utf8, charset, size, name};
  return {locale_charset_kind::named, charset, size, name};
}
