// Fixed notation with N decimals from the exact decimal value of a double, in integer arithmetic.
#include "numeric/format_fixed.h"

#include <cstdint>

#include "numeric/decimal.h"
#include "numeric/double_parts.h"
#include "numeric/exact_integer.h"
#include "base/expects.h"

namespace {

// Half up at the 16th significant digit: the 17th decides.
constexpr int significant_digits = 16;
constexpr int digits_read = significant_digits + 1;
static_assert(digits_read <= decimal_capacity);

// A finite double is m × 2^q with m below 2^53 and q from -1074 to 971. For q of 0 or more its
// exact value is the whole number m × 2^q, at most the 309 digits of the largest double; for q
// below 0 it is m × 5^-q scaled by 10^q, computed only with a decimal to show (vanishes_at):
// then the value is at least 10^-(N+2) >= 2^-20, so q >= -72 and m × 5^-q < 2^53 × 5^72 < 10^67.
static_assert(max_fixed_decimals <= 4, "the bound above holds for at most 4 decimals");
using exact_limbs = std::uint32_t[exact_limbs_for(max_double_integer_digits)];

// A magnitude below 10^-(N+2) has a point at -(N+1) or lower even after the 16-digit rounding
// raised it to the next power of ten, so none of its digits reaches the N-th decimal.
bool vanishes_at(const double_parts& parts, unsigned decimals) {
  // The magnitude is below 2^(exponent + 53), which is below 10^-(N+2) when exponent + 53 is at
  // most -(N+2) log2(10). 3321929 / 10^6 lies just above log2(10) = 3.32192809..., so the integer
  // test never holds where the exact one does not.
  constexpr long long log2_of_ten_millionths = 3321929;
  const long long binary_places = static_cast<long long>(parts.exponent) + 53;
  return binary_places * 1000000 <= -(static_cast<long long>(decimals) + 2) * log2_of_ten_millionths;
}

// The first 17 significant digits of the exact value, cut, not rounded, and its point.
decimal exact_leading_digits(const double_parts& parts) {
  exact_limbs limbs;
  exact_integer whole = exact_integer_of(limbs, parts.significand);
  int places = 0;  // decimal places below the point
  if (parts.exponent < 0) {
    places = -parts.exponent;
    multiply_by_power_of_five(whole, static_cast<unsigned>(places));
  } else {
    multiply_by_power_of_two(whole, static_cast<unsigned>(parts.exponent));
  }
  decimal number{};
  number.negative = parts.negative;
  const unsigned total = decimal_digits(whole, number.digits, digits_read);
  number.count = total < digits_read ? static_cast<int>(total) : digits_read;
  number.point = static_cast<int>(total) - places;
  return number;
}

// The value rounded to 16 significant digits. A zero has no digits and no sign; a magnitude
// that shows no digit at N decimals is laid out as a zero with its sign.
decimal sixteen_digits(const double_parts& parts, unsigned decimals) {
  decimal number{};
  if (parts.significand == 0) return number;
  if (vanishes_at(parts, decimals)) {
    number.negative = parts.negative;
    return number;
  }
  number = exact_leading_digits(parts);
  round_half_up(number, significant_digits);
  return number;
}

// Appends to the text; the capacity holds every layout, the bound keeps the store in the array.
void append(fixed_text& text, char byte) {
  if (text.size < sizeof text.bytes) text.bytes[text.size++] = byte;
}

// Sign, integer part, point and fraction; every place past the digits is 0.
fixed_text lay_out(const decimal& number, unsigned decimals) {
  fixed_text out{};
  if (number.negative) append(out, '-');
  auto digit_at = [&number](std::int64_t place) {
    return place >= 0 && place < number.count ? number.digits[place] : '0';
  };
  if (number.point > 0) {
    for (std::int64_t place = 0; place < number.point; ++place) append(out, digit_at(place));
  } else {
    append(out, '0');
  }
  if (decimals == 0) return out;
  append(out, '.');
  for (unsigned i = 0; i < decimals; ++i) append(out, digit_at(number.point + i));
  return out;
}

fixed_text marker_text(bool negative, text_view marker) {
  fixed_text out{};
  if (negative) append(out, '-');
  for (std::size_t i = 0; i < marker.size; ++i) append(out, marker.bytes[i]);
  return out;
}

}  // namespace

fixed_text format_fixed(double value, unsigned decimals) {
  TARVEX_EXPECTS(decimals <= max_fixed_decimals);
  const double_parts parts = double_parts_of(value);
  if (!parts.finite) {
    return marker_text(parts.negative, parts.significand == 0 ? "1.#INF"_cp437 : "1.#NAN"_cp437);
  }
  decimal number = sixteen_digits(parts, decimals);
  round_half_up(number, number.point + decimals);  // half up at the N-th decimal
  return lay_out(number, decimals);
}
