// Fuzzes the reading of the locale's character set (charset_of_locale): the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty decides; a name longer than the C library takes,
// C and POSIX give ASCII; a character set's name lies within the deciding name, between its
// first dot and its modifier, and holds only the characters that may name one.
//
// Input: the three values separated by NUL bytes; a value that is the single byte 0x01 is unset.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/locale_charset.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "locale charset: %s\n", what);
  std::abort();
}

bool may_name_a_charset(char c) {
  return std::strchr("-_.:+", c) != nullptr ||
         (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> values(3);
  std::size_t which = 0;
  for (std::size_t i = 0; i < size && which < 3; ++i) {
    if (data[i] == 0) {
      ++which;
    } else {
      values[which] += static_cast<char>(data[i]);
    }
  }
  const char* variables[3];
  for (std::size_t i = 0; i < 3; ++i) variables[i] = values[i] == "\x01" ? nullptr : values[i].c_str();
  const locale_charset found = charset_of_locale(variables[0], variables[1], variables[2]);

  const char* deciding = nullptr;
  for (const char* value : variables) {
    if (value != nullptr && value[0] != '\0') {
      deciding = value;
      break;
    }
  }
  const std::string whole = deciding != nullptr ? deciding : "";
  const bool refused = deciding == nullptr || whole.size() > longest_locale_name || whole == "C" ||
                       whole == "POSIX";
  if (refused) {
    if (found.kind != locale_charset_kind::ascii) fail("a refused or missing name gives a set");
    return 0;
  }
  // The set's name as the rule reads it: from a dot that comes before any @ or slash to the @.
  const std::size_t mark = whole.find_first_of(".@/");
  const bool has_set = mark != std::string::npos && whole[mark] == '.' &&
                       mark + 1 < whole.size() && whole[mark + 1] != '@';
  const std::string set = has_set ? whole.substr(mark + 1, whole.find('@', mark + 1) - mark - 1) : "";
  bool nameable = true;
  for (const char c : set) nameable = nameable && may_name_a_charset(c);
  if (found.kind == locale_charset_kind::ascii) {
    if (!has_set || nameable) fail("ASCII for a name whose set may be named");
    return 0;
  }
  if (found.locale != deciding) fail("the deciding variable is not the first set one");
  if (found.kind == locale_charset_kind::of_locale) {
    if (has_set) fail("the locale's data asked for a name that carries its set");
    if (found.name != deciding || found.size != whole.size()) fail("of_locale without the name");
    return 0;
  }
  if (!has_set || !nameable) fail("a set given for a name without one that may be named");
  // named or utf8: the set's name inside the deciding name, after its first dot.
  const std::size_t offset = static_cast<std::size_t>(found.name - deciding);
  if (offset == 0 || offset + found.size > whole.size() || whole[offset - 1] != '.' ||
      whole.find('.') != offset - 1 || found.size == 0) {
    fail("the set's name does not follow the first dot");
  }
  const std::size_t end = offset + found.size;
  if (end != whole.size() && whole[end] != '@') fail("the set's name does not end at the modifier");
  for (std::size_t i = offset; i < end; ++i) {
    if (!may_name_a_charset(whole[i])) fail("the set's name holds a character that may not name one");
  }
  if ((found.kind == locale_charset_kind::utf8) != charset_is_utf8(found.name, found.size)) {
    fail("utf8 given to a set that is not UTF-8, or refused to one that is");
  }
  return 0;
}
