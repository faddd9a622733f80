// The locale's character set, as the C library would take it from the environment.
#include "platform/locale_charset.h"

namespace {

bool is_set(const char* value) { return value != nullptr && value[0] != '\0'; }

char lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the characters from `from` up to `end` spell `name` (lower case), in any case.
bool spells(const char* from, const char* end, const char* name) {
  for (; from != end; ++from, ++name) {
    if (*name == '\0' || lower_case(*from) != *name) return false;
  }
  return *name == '\0';
}

}  // namespace

bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = is_set(lc_all) ? lc_all : is_set(lc_ctype) ? lc_ctype : lang;
  if (!is_set(name)) return false;
  const char* charset = nullptr;
  const char* end = name;
  for (; *end != '\0' && *end != '@'; ++end) {
    if (*end == '.') charset = end + 1;
  }
  return charset != nullptr && (spells(charset, end, "utf-8") || spells(charset, end, "utf8"));
}
