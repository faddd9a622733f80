// log2 and exp2 in extended precision: table-driven reductions and short polynomials, with the
// leading terms kept exact as high + low pairs.
#include "numeric/extended_log2_exp2.h"

#include <cfloat>

#include "numeric/extended_log2_exp2_tables.h"
#include "base/expects.h"

namespace {

using namespace log2_exp2_tables;

// Polynomial of degree N by Horner's rule in extended, coefficients from the constant term up.
template <int N>
extended horner(const extended (&coefficients)[N], extended x) {
  extended value = coefficients[N - 1];
  for (int i = N - 2; i >= 0; --i) value = extended_add(extended_multiply(value, x), coefficients[i]);
  return value;
}

// numerator / denominator, rounded once to extended.
constexpr extended quotient(int numerator, int denominator) {
  return extended_divide(extended_of(numerator), extended_of(denominator));
}

// ln(1 + r) = r − r²/2 + r³·(1/3 − r/4 + ...); for |r| <= 2^-8 the terms after r^11/11 lie
// below 2^-99.
constexpr extended log1p_tail[] = {
    quotient(1, 3),  quotient(-1, 4),  quotient(1, 5),
    quotient(-1, 6), quotient(1, 7),   quotient(-1, 8),
    quotient(1, 9),  quotient(-1, 10), quotient(1, 11),
};

// e^w − 1 − w = w²·(1/2 + w/6 + ...); for |w| <= 2^-7.4 the terms after w^8/8! lie below 2^-85.
constexpr extended expm1_tail[] = {
    quotient(1, 2),   quotient(1, 6),   quotient(1, 24),
    quotient(1, 120), quotient(1, 720), quotient(1, 5040),
    quotient(1, 40320),
};

// ln(1 + r) for an exact r with |r| <= 2^-8: r and r²/2 exact, the rest in extended.
extended_pair ln_of_one_plus(extended r) {
  TARVEX_EXPECTS(r <= extended_of(0x1p-8) && r >= extended_of(-0x1p-8));
  const extended_pair square = extended_exact_product(r, r);
  const extended minus_half_square_high = extended_multiply(square.high, extended_of(-0.5));
  const extended minus_half_square_low = extended_multiply(square.low, extended_of(-0.5));
  const extended cube = extended_multiply(square.high, r);
  const extended tail = extended_multiply(cube, horner(log1p_tail, r));
  const extended_pair leading = two_sum(r, minus_half_square_high);
  const extended low = extended_add(leading.low, extended_add(minus_half_square_low, tail));
  return two_sum(leading.high, low);
}

// Index of the table piece that holds a significand in [1, 2), held to the table (int_toward_zero
// takes care of a NaN and of the range, so that only integers are compared here).
int log2_piece_of(extended significand) {
  const extended fraction = extended_subtract(significand, extended_of(1));
  const int piece = int_toward_zero(extended_multiply(fraction, extended_of(log2_pieces)));
  return piece < 0 ? 0 : piece > log2_pieces - 1 ? log2_pieces - 1 : piece;
}

// The table index j + exp2_steps/2 of the nearest step j/exp2_steps to a value within 1/2.
int exp2_index_of(extended nearest_step) {
  constexpr int middle = exp2_steps / 2;
  const int step = int_toward_zero(nearest_step);
  return (step < -middle ? -middle : step > middle ? middle : step) + middle;
}

}  // namespace

// x = m · 2^e with m in [1, 2); m · c = 1 + r exactly for the piece's short reciprocal c, so
// log2 x = e + (−log2 c) + ln(1 + r) · log2 e.
extended_pair log2_of(double x) {
  TARVEX_EXPECTS(x > 0 && x <= DBL_MAX);
  // Every double, subnormals included, is a normal extended: m keeps its significand under the
  // exponent 0.
  extended_fields fields = fields_of(extended_of(x));
  const int e = fields.biased_exponent - extended_format::exponent_bias;
  fields.biased_exponent = extended_format::exponent_bias;
  const extended m = extended_from(fields);

  const log2_piece& piece = log2_table[log2_piece_of(m)];
  const extended r = extended_subtract(extended_multiply(m, piece.reciprocal), extended_of(1));
  const extended_pair log2_of_one_plus = pair_product(ln_of_one_plus(r), log2_e);

  const extended_pair whole_and_piece =
      two_sum(extended_of(static_cast<double>(e)), piece.minus_log2_of_reciprocal.high);
  const extended_pair leading = two_sum(whole_and_piece.high, log2_of_one_plus.high);
  const extended low = extended_add(
      extended_add(whole_and_piece.low, leading.low),
      extended_add(piece.minus_log2_of_reciprocal.low, log2_of_one_plus.low));
  return two_sum(leading.high, low);
}

// f = j/64 + g with |g| <= 1/128; 2^f = 2^(j/64) · (1 + q) with q = e^(g·ln 2) − 1. The table
// value and the leading term of q are carried exactly; the one rounding of the result is the
// final addition high + correction.
extended exp2_of(extended_pair f) {
  TARVEX_EXPECTS(f.high <= extended_of(0.5) && f.high >= extended_of(-0.5));
  const extended steps = extended_of(exp2_steps);
  const extended nearest_step = extended_nearest_whole(extended_multiply(f.high, steps));
  const extended_pair& step_power = exp2_table[exp2_index_of(nearest_step)];
  const extended g_high = extended_subtract(f.high, extended_divide(nearest_step, steps));

  const extended_pair w_leading = extended_exact_product(g_high, ln2.high);
  const extended w_low = extended_add(
      w_leading.low,
      extended_add(extended_multiply(g_high, ln2.low), extended_multiply(f.low, ln2.high)));
  const extended w = extended_add(w_leading.high, w_low);
  const extended q_tail = extended_multiply(extended_multiply(w, w), horner(expm1_tail, w));
  const extended q_low = extended_add(w_low, q_tail);

  const extended correction = extended_add(
      step_power.low, extended_add(extended_multiply(step_power.high, q_low),
                                   extended_multiply(step_power.high, w_leading.high)));
  return extended_add(step_power.high, correction);
}
