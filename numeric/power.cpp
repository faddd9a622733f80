// The power function: its classes of operands, its domain report, and 2^(y·log2|x|) for the
// ordinary ones.
#include "numeric/power.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numeric/extended_log2_exp2.h"
#include "numeric/extended_pair.h"
#include "platform/console.h"
#include "base/expects.h"

namespace {

// Half-way between the largest double and 2^1024: from here on an extended rounds beyond the
// double range.
constexpr extended double_overflow_bound = extended_constant((std::uint64_t{1} << 54) - 1, 970);

// Beyond this |t|, 2^t lies far above the double range or far below half the smallest
// subnormal (2^-1075); inside it the scaling by 2^n stays in the extended normal range.
constexpr extended t_far_outside_double_range = extended_of(1100);

// An exponent of 2^64 or more with a negative base is outside the domain.
constexpr double negative_base_exponent_limit = 0x1p64;

// From here on every double is an even whole number.
constexpr double all_doubles_even = 0x1p53;

enum class operand_class : unsigned char { zero, infinite, ordinary };

operand_class class_of(double value) {
  if (value == 0) return operand_class::zero;
  if (std::isinf(value)) return operand_class::infinite;
  return operand_class::ordinary;
}

// What a negative base needs of its exponent: a whole number below 2^64 in magnitude, and
// whether it is odd. Tested on the value; nothing is converted to an integer.
struct whole_exponent {
  bool allowed;  // whole and of magnitude below 2^64
  bool odd;
};

whole_exponent whole_exponent_of(double y) {
  const double magnitude = y < 0 ? -y : y;
  if (magnitude >= negative_base_exponent_limit) return {false, false};
  if (magnitude >= all_doubles_even) return {true, false};
  const extended value = extended_of(y);
  if (extended_nearest_whole(value) != value) return {false, false};
  const extended half = extended_multiply(value, extended_of(0.5));
  return {true, extended_nearest_whole(half) != half};
}

double domain_error() {
  console_write_raw_error("pow"_cp437);
  console_write_raw_error(": "_cp437);
  console_write_raw_error("DOMAIN error\r\n"_cp437);
  return 0;
}

// The largest double, 2^1024 − 2^971, with the sign of the true result.
double overflowed(bool negative) { return negative ? -DBL_MAX : DBL_MAX; }

// t = y · log2(magnitude) as high + low: the power is 2^t. |t| can reach about 1.8e311, which
// the extended format holds.
extended_pair binary_exponent_of(double magnitude, double y) {
  const extended_pair log2_magnitude = log2_of(magnitude);
  const extended_pair leading = extended_exact_product(extended_of(y), log2_magnitude.high);
  const extended low =
      extended_add(leading.low, extended_multiply(extended_of(y), log2_magnitude.low));
  return two_sum(leading.high, low);
}

// t = n + f with n whole and |f| at most about one half.
struct split_exponent {
  extended n;         // the whole number nearest to t, ties to even; |n| <= 1100
  extended_pair f;    // t − n: the high part is exact, the low part is t's own
};

// For |t.high| <= 1100, so that n is held exactly and t.high − n is exact.
split_exponent split_of(extended_pair t) {
  TARVEX_EXPECTS(t.high <= t_far_outside_double_range && t.high >= -t_far_outside_double_range);
  const extended n = extended_nearest_whole(t.high);
  return {n, {extended_subtract(t.high, n), t.low}};
}

// The ordinary case: magnitude ** y for an ordinary positive magnitude and an ordinary y, as
// 2^f scaled by 2^n, negated for a negative base with an odd exponent, rounded once to double.
double power_of_magnitude(double magnitude, double y, bool negative) {
  TARVEX_EXPECTS(magnitude > 0 && magnitude <= DBL_MAX && y != 0 && y >= -DBL_MAX && y <= DBL_MAX);
  const extended_pair t = binary_exponent_of(magnitude, y);

  // Far outside the double range: decided from t, before anything is scaled.
  if (t.high > t_far_outside_double_range) return overflowed(negative);
  if (!(t.high >= -t_far_outside_double_range)) return negative ? -0.0 : 0.0;

  // 2^n, exact, keeps the product in the extended normal range.
  const split_exponent parts = split_of(t);
  const extended value =
      extended_multiply(exp2_of(parts.f), extended_constant(1, int_toward_zero(parts.n)));

  // Near the top of the double range the rounding would overflow. The language leaves the
  // conversion of a value beyond the double range undefined, so a compiler may convert before
  // it tests (clang does, raising the overflow flag): what is converted is below the bound
  // whichever comes first.
  if (value >= double_overflow_bound) return overflowed(negative);
  const double rounded = double_of(value < double_overflow_bound ? value : extended_of(0));
  return negative ? -rounded : rounded;
}

// An ordinary positive base with an infinite exponent: the limit of base ** y.
double positive_base_to_infinity(double x, bool exponent_positive) {
  TARVEX_EXPECTS(x > 0 && x <= DBL_MAX);
  if (x == 1) return 1;
  if ((x > 1) == exponent_positive) return overflowed(false);
  return 0;
}

}  // namespace

namespace tarvex {

double pow(double x, double y) {
  const operand_class base = class_of(x);
  const operand_class exponent = class_of(y);

  switch (base) {
    case operand_class::ordinary:
      if (exponent == operand_class::zero) return 1;
      if (x > 0) {
        if (exponent == operand_class::infinite) return positive_base_to_infinity(x, y > 0);
        return power_of_magnitude(x, y, false);
      }
      if (exponent == operand_class::infinite) return domain_error();
      {
        const whole_exponent whole = whole_exponent_of(y);
        if (!whole.allowed) return domain_error();
        return power_of_magnitude(-x, y, whole.odd);
      }

    case operand_class::zero:
      if (exponent != operand_class::zero && y > 0) return 0;
      return domain_error();

    case operand_class::infinite:
      if (x < 0 || exponent == operand_class::zero) return domain_error();
      if (y > 0) return overflowed(false);
      return 0;
  }
  return domain_error();
}

}  // namespace tarvex

