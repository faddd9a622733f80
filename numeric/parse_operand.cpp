// The decimal conversion of an operand text: the digits that count, their scale, one rounding.
//
// The steps: 1. white space; 2. one sign; 3. the mantissa, its significant digits and their
// scale; 4. the exponent, saturating; 5. the 25-digit rule; 6. a zero value gives +0; 7. the one
// rounding to double, then the sign.
#include "numeric/parse_operand.h"

#include <cstdint>

#include "numeric/decimal_to_double.h"

namespace {

// Only the first 25 significant digits are read as digits; the 25th rounds the 24th.
constexpr int significant_digit_limit = 25;
static_assert(significant_digit_limit <= decimal_digit_capacity);

// An exponent above a tenth of the saturated value becomes the saturated value when another
// digit arrives.
constexpr int saturated_exponent = 16383;
constexpr int saturation_threshold = saturated_exponent / 10;

// The number that the text spells, before its one rounding: digits × 10^scale.
struct kept_decimal {
  char digits[significant_digit_limit];  // significant digits, the first one not 0
  int count;                             // digits in use, 0 for a zero value
  std::int64_t scale;                    // power of ten that the last digit stands for
};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Step 3: the mantissa, its first 25 significant digits and their scale. Returns false without
// a digit.
bool read_mantissa(const char*& text, kept_decimal& number) {
  bool any_digit = false;
  bool after_point = false;
  std::int64_t significant = 0;
  for (;; ++text) {
    const char c = *text;
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (!is_digit(c)) break;
    any_digit = true;
    if (significant == 0 && c == '0') {
      if (after_point) --number.scale;  // a leading zero after the point only lowers the scale
      continue;
    }
    ++significant;
    if (significant <= significant_digit_limit) {
      number.digits[number.count++] = c;
      if (after_point) --number.scale;
    } else if (!after_point) {
      ++number.scale;  // an ignored digit before the point still counts as a place
    }
  }
  return any_digit;
}

// Step 4: the exponent letter, its sign and its saturating digits; 0 when no digit follows.
int read_exponent(const char*& text) {
  const char letter = *text;
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return 0;
  const char* p = text + 1;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!is_digit(*p)) return 0;  // the letter is not part of the number
  int exponent = 0;
  for (; is_digit(*p); ++p) {
    exponent = exponent > saturation_threshold ? saturated_exponent
                                                        : exponent * 10 + (*p - '0');
  }
  text = p;
  return negative ? -exponent : exponent;
}

// Step 5: the 25th significant digit is dropped and rounds the 24th half up.
void apply_digit_limit(kept_decimal& number) {
  if (number.count < significant_digit_limit) return;
  const char dropped = number.digits[significant_digit_limit - 1];
  number.count = significant_digit_limit - 1;
  ++number.scale;
  if (dropped < '5') return;
  int i = number.count - 1;
  while (i >= 0 && number.digits[i] == '9') number.digits[i--] = '0';
  if (i >= 0) {
    ++number.digits[i];
    return;
  }
  // Every kept digit was 9: the value is the next power of ten.
  number.digits[0] = '1';
  number.count = 1;
  number.scale += significant_digit_limit - 1;
}

}  // namespace

double parse_operand(const char* text) {
  // Step 1: white space.
  while (is_space(*text)) ++text;

  // Step 2: one sign.
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;

  // Steps 3 and 4: the mantissa and the exponent; without a mantissa digit there is no number.
  kept_decimal number{};
  if (!read_mantissa(text, number)) return 0.0;
  number.scale += read_exponent(text);

  // Steps 5 and 6: the 25-digit rule; a zero value gives +0.
  apply_digit_limit(number);
  if (number.count == 0) return 0.0;

  // Step 7: the exact value digits × 10^scale, rounded once.
  const double magnitude = decimal_to_double(number.digits, number.count, number.scale);
  return negative ? -magnitude : magnitude;
}
