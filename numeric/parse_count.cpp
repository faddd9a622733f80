// The integer conversion of a count text, saturating at the signed 16-bit limits.
#include "numeric/parse_count.h"

namespace {

// Any magnitude at or above this saturates either way; holding it keeps the accumulator small.
constexpr std::uint32_t saturated_magnitude = 32768;

}  // namespace

std::int16_t parse_count(const char* text) {
  // Blanks and tabs only.
  while (*text == ' ' || *text == '\t') ++text;

  // One sign, directly before the digits.
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;

  // The digits, up to the first other byte; the magnitude stops growing once it saturates.
  std::uint32_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (magnitude < saturated_magnitude) {
      magnitude = magnitude * 10 + static_cast<std::uint32_t>(*text - '0');
    }
  }

  // The sign, and the signed 16-bit limits.
  if (negative) {
    return magnitude >= saturated_magnitude ? INT16_MIN
                                            : static_cast<std::int16_t>(-static_cast<std::int32_t>(magnitude));
  }
  return magnitude > INT16_MAX ? INT16_MAX : static_cast<std::int16_t>(magnitude);
}
