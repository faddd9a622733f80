// Fuzzes parse_count against a trivially correct reference: the decimal digits after blanks,
// tabs and one sign, as a whole number, saturated at the signed 16-bit limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/parse_count.h"

namespace {

std::int16_t reference_count(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  digits.erase(0, digits.find_first_not_of('0'));  // all of it when every digit is 0
  // Six digits or more are beyond the 16-bit range either way.
  const long magnitude = digits.size() > 5 ? 100000 : (digits.empty() ? 0 : std::stol(digits));
  const long value = negative ? -magnitude : magnitude;
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), size));
  const std::int16_t result = parse_count(text.c_str());
  const std::int16_t expected = reference_count(text);
  if (result != expected) {
    std::fprintf(stderr, "parse_count gives %d, the reference %d, for %zu bytes\n", result,
                 expected, text.size());
    std::abort();
  }
  return 0;
}
