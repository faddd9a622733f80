// The one rounding of a decimal number to the nearest double: a guess in extended precision,
// then an exact comparison with the halfway points of the candidate double, step by step.
//
// The steps: 1. the guess; 2. the guess held to the finite doubles; 3. the exact correction,
// from candidate to neighbour until the value lies between the halfway points.
#include "numeric/decimal_to_double.h"

#include <bit>
#include <cfloat>
#include <cstdint>

#include "numeric/double_parts.h"
#include "numeric/exact_integer.h"
#include "numeric/extended.h"

namespace {

// Past these decimal orders the value is far outside the double range, so the exact integers
// stay small: digits × 10^scale < 10^(scale + count) and >= 10^(scale + count − 1).
constexpr std::int64_t overflow_order = DBL_MAX_10_EXP + 1;  // 10^309 is beyond 2^1024 − 2^970
constexpr std::int64_t underflow_order = -325;               // 10^-325 is below 2^-1075 ≈ 2.47e-324

// The halfway point above the largest double, (2·(2^53 − 1) + 1) · 2^970, is where infinity
// begins; the correction reaches it like any other halfway point.
static_assert(extended_add(extended_of(DBL_MAX), extended_constant(1, 970)) ==
              extended_constant(2 * ((std::uint64_t{1} << DBL_MANT_DIG) - 1) + 1, 970));

// Bits of a double as an integer: for positive finite doubles they grow with the value.
constexpr std::uint64_t largest_double_bits = std::bit_cast<std::uint64_t>(DBL_MAX);
constexpr std::uint64_t infinity_bits = std::bit_cast<std::uint64_t>(__builtin_inf());

// A power of two among the normal doubles has this significand; where its exponent is above the
// smallest, the double below it is half as far as the one above.
constexpr std::uint64_t power_of_two_significand = std::uint64_t{1} << (DBL_MANT_DIG - 1);
constexpr int smallest_exponent = DBL_MIN_EXP - DBL_MANT_DIG;  // -1074: subnormals and 2^-1022

// The largest number that a comparison builds stays below 10^400 (40 digits × 10^308 × 2^55,
// or 40 digits × 2^1076, or a 55-bit multiple × 10^364), so the limbs are never cut.
constexpr unsigned comparison_limbs = exact_limbs_for(400);

// The number to round: digits × 10^scale, the digits without leading zeros.
struct decimal_number {
  const char* digits;  // count bytes, the first one not '0'
  int count;           // 1..decimal_digit_capacity
  std::int64_t scale;  // the power of ten of the last digit
};

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The two sides of the comparisons with the halfway points of candidates whose halfway points
// are multiples of 2^exponent: digits × 10^scale against multiple × 2^exponent, each made whole
// by moving the powers with negative exponents to the other side. The powers are multiplied in
// once for each exponent (the neighbours of a candidate mostly share it), the multiple anew for
// each comparison.
struct comparison_sides {
  std::uint32_t digit_limbs[comparison_limbs];
  std::uint32_t decimal_limbs[comparison_limbs];
  std::uint32_t binary_limbs[comparison_limbs];
  exact_integer digits;   // in digit_limbs: the digits, times 10^scale for a positive scale
  exact_integer decimal;  // in decimal_limbs: `digits`, times 2^−exponent for a negative exponent
  exact_integer binary;   // in binary_limbs: 10^−scale for a negative scale, times 2^exponent for a
                          // positive exponent; the comparisons multiply it by the multiple
  unsigned negative_scale;  // −scale for a negative scale, else 0
  int exponent;             // of the powers in `decimal` and `binary`
  bool scaled;              // false until the first exponent is multiplied in
};

// Filled in place, since the integers live in the struct's own limbs.
void build_digit_side(const decimal_number& number, comparison_sides& sides) {
  sides.digits = exact_integer_of(sides.digit_limbs, 0);
  for (int i = 0; i < number.count; ++i) {
    multiply(sides.digits, 10);
    add(sides.digits, static_cast<std::uint64_t>(digit_value(number.digits[i])));
  }
  if (number.scale > 0) multiply_by_power_of_ten(sides.digits, static_cast<unsigned>(number.scale));
  sides.negative_scale = number.scale < 0 ? static_cast<unsigned>(-number.scale) : 0;
  sides.scaled = false;
}

void scale_sides(comparison_sides& sides, int exponent) {
  if (sides.scaled && sides.exponent == exponent) return;
  sides.decimal = exact_copy(sides.decimal_limbs, sides.digits);
  sides.binary = exact_integer_of(sides.binary_limbs, 1);
  multiply_by_power_of_ten(sides.binary, sides.negative_scale);
  if (exponent >= 0) {
    multiply_by_power_of_two(sides.binary, static_cast<unsigned>(exponent));
  } else {
    multiply_by_power_of_two(sides.decimal, static_cast<unsigned>(-exponent));
  }
  sides.exponent = exponent;
  sides.scaled = true;
}

// Compares digits × 10^scale with multiple × 2^exponent, the exponent the sides were scaled to.
int compare_with(const comparison_sides& sides, std::uint64_t multiple) {
  std::uint32_t limbs[comparison_limbs];
  exact_integer binary = exact_copy(limbs, sides.binary);
  multiply(binary, multiple);
  return compare(sides.decimal, binary);
}

// 10^power in extended precision by binary powering, for 0 <= power <= 308.
extended power_of_ten(std::int64_t power) {
  extended result = 1;
  for (extended square = 10; power != 0; power >>= 1) {
    if ((power & 1) != 0) result = extended_multiply(result, square);
    square = extended_multiply(square, square);
  }
  return result;
}

// Step 1: a first guess within a few units of the last place, in extended precision: the
// digits in groups of 9 (exact in the 64-bit significand up to 19 digits), brought to one digit
// before the point, then scaled by the decimal order. Each intermediate value stays inside the
// double range, so that even where the platform carries extended values as doubles (some
// emulators do) the guess is only a few units off.
std::uint64_t guess_bits(const decimal_number& number) {
  constexpr int group_digits = 9;  // 10^9 < 2^53: a group is exact as a double
  extended digits = 0;
  for (int start = 0; start < number.count; start += group_digits) {
    const int end = start + group_digits < number.count ? start + group_digits : number.count;
    std::uint32_t group = 0;
    for (int i = start; i < end; ++i) {
      group = group * 10 + static_cast<std::uint32_t>(digit_value(number.digits[i]));
    }
    digits = extended_add(extended_multiply(digits, power_of_ten(end - start)),
                          extended_of(static_cast<double>(group)));
  }
  // The order is in -325..308 here (see overflow_order and underflow_order).
  const std::int64_t order = number.scale + number.count - 1;
  constexpr std::int64_t largest_step = 300;  // 10^300 is inside the double range
  extended guess = extended_divide(digits, power_of_ten(number.count - 1));
  if (order >= 0) {
    guess = extended_multiply(guess, power_of_ten(order));
  } else {
    for (std::int64_t remaining = -order; remaining > 0; remaining -= largest_step) {
      const std::int64_t step = remaining < largest_step ? remaining : largest_step;
      guess = extended_divide(guess, power_of_ten(step));
    }
  }
  // Step 2: into the range of finite doubles, so that the rounding to double cannot overflow.
  constexpr extended largest = 0x1.fffffffffffffp1023;  // the largest double
  constexpr extended smallest = 0x1p-1074;              // the smallest subnormal
  if (!(guess < largest)) return largest_double_bits;
  if (guess < smallest) return 0;
  return std::bit_cast<std::uint64_t>(double_of(guess));
}

// Step 3: the candidate is right when the value lies between its halfway points, a value on a
// halfway point going to the even significand. Otherwise the neighbour towards it is next.
// The halfway point above the largest double is 2^1024 − 2^970: from there on, infinity.
std::uint64_t corrected_bits(const decimal_number& decimal, std::uint64_t bits) {
  comparison_sides sides;
  build_digit_side(decimal, sides);
  for (;;) {
    // The halfway points of the candidate m × 2^e are (4m + 2) × 2^(e − 2) above and
    // (4m − 2) × 2^(e − 2) below, or (4m − 1) × 2^(e − 2) where the double below is half as far.
    const double_parts candidate = double_parts_of(std::bit_cast<double>(bits));
    const std::uint64_t quadruple = 4 * candidate.significand;  // below 2^55
    const bool odd = (candidate.significand & 1) != 0;
    const bool narrow_below = candidate.significand == power_of_two_significand &&
                              candidate.exponent > smallest_exponent;
    scale_sides(sides, candidate.exponent - 2);
    const int above = compare_with(sides, quadruple + 2);
    if (above > 0 || (above == 0 && odd)) {
      if (bits == largest_double_bits) return infinity_bits;
      ++bits;
      continue;
    }
    if (bits == 0) return 0;  // below the halfway point to the smallest subnormal
    const int below = compare_with(sides, narrow_below ? quadruple - 1 : quadruple - 2);
    if (below < 0 || (below == 0 && odd)) {
      --bits;
      continue;
    }
    return bits;
  }
}

}  // namespace

double decimal_to_double(const char* digits, int count, std::int64_t scale) {
  // Leading zeros and the digits past the capacity (read as zeros) go into the count and scale;
  // the scale is held where no sum below can overflow.
  constexpr std::int64_t scale_bound = std::int64_t{1} << 40;  // far past either order
  if (digits == nullptr || count <= 0) return 0.0;
  while (count > 0 && digit_value(*digits) == 0) {
    ++digits;
    --count;
  }
  if (count == 0) return 0.0;
  if (scale > scale_bound) scale = scale_bound;
  if (scale < -scale_bound) scale = -scale_bound;
  if (count > decimal_digit_capacity) {
    scale += count - decimal_digit_capacity;
    count = decimal_digit_capacity;
  }

  // Values far outside the range are decided by their decimal order alone.
  if (scale + count - 1 >= overflow_order) return __builtin_inf();
  if (scale + count <= underflow_order) return 0.0;

  const decimal_number number{digits, count, scale};
  return std::bit_cast<double>(corrected_bits(number, guess_bits(number)));
}
