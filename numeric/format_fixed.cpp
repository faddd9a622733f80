// Fixed notation with N decimals from the exact decimal value of a double, in integer arithmetic.
//
// The steps: 1. class and sign; 2. the exact value's first 17 significant digits and its
// decimal exponent; 3. half up to 16 digits; 4. the places down to the N-th decimal, and
// 5. half up there; 6. the layout.
#include "numeric/format_fixed.h"

#include <cstdint>

#include "numeric/double_parts.h"
#include "numeric/exact_integer.h"

namespace {

// ---- The exact value -------------------------------------------------------------------------

// A finite double is m times 2^q with m below 2^53 and q from -1074 to 971. For q below 0 its
// exact decimal value is m times 5^-q, scaled by 10^q: at most 767 digits (2^53 times 5^1074).
// For q of 0 or more it is the whole number m times 2^q, at most 309 digits.
constexpr unsigned most_exact_digits = 767;

// The limbs of the exact value, held by the caller.
using exact_limbs = std::uint32_t[exact_limbs_for(most_exact_digits)];

// The magnitude of a finite double as whole times 10^-scale.
struct exact_decimal {
  exact_integer whole;  // in the caller's exact_limbs
  int scale;            // decimal places below the point: -q when q < 0, else 0
};

exact_decimal exact_decimal_of(const double_parts& parts, exact_limbs& limbs) {
  exact_decimal number{exact_integer_of(limbs, parts.significand), 0};
  if (parts.exponent < 0) {
    number.scale = -parts.exponent;
    multiply_by_power_of_five(number.whole, static_cast<unsigned>(number.scale));
  } else {
    multiply_by_power_of_two(number.whole, static_cast<unsigned>(parts.exponent));
  }
  return number;
}

// ---- The digit texts -------------------------------------------------------------------------

constexpr unsigned significant_digits = 16;

// The first 17 significant digits of the exact value, cut, not rounded.
struct leading_digits {
  unsigned char digits[significant_digits + 1];  // values 0 to 9; the first is not 0
  int exponent;                                  // the magnitude is 0.d1 d2 ... times 10^exponent
};

// The value rounded to 16 significant digits: what the layout works on.
struct rounded_digits {
  bool negative;                            // the sign flag: minus, also for a value that rounds to 0
  unsigned char digits[significant_digits];  // d1 d2 ... dk as values 0 to 9; d1 is 0 only for a zero
  unsigned count;                           // k: 1 to 16, without trailing zeros
  int exponent;                             // e: the magnitude is 0.d1 d2 ... dk times 10^e
};

// Step 2: the leading digits and the decimal exponent of the exact value.
leading_digits read_leading_digits(const exact_decimal& number) {
  char digits[significant_digits + 1];
  const unsigned total = decimal_digits(number.whole, digits, significant_digits + 1);
  leading_digits leading{};  // places beyond a short value stay 0, which is exact
  for (unsigned i = 0; i < total && i <= significant_digits; ++i) {
    leading.digits[i] = static_cast<unsigned char>(digits[i] - '0');
  }
  leading.exponent = static_cast<int>(total) - number.scale;
  return leading;
}

// Step 3: half up at the 16th digit (the 17th decides), then without trailing zeros.
rounded_digits round_to_sixteen_digits(const leading_digits& leading, bool negative) {
  rounded_digits text{};
  text.negative = negative;
  text.exponent = leading.exponent;
  for (unsigned i = 0; i < significant_digits; ++i) text.digits[i] = leading.digits[i];
  if (leading.digits[significant_digits] >= 5) {
    unsigned i = significant_digits;
    while (i > 0 && text.digits[i - 1] == 9) text.digits[--i] = 0;
    if (i > 0) {
      ++text.digits[i - 1];
    } else {  // all nines: 0.999... becomes 0.1 of the next power of ten
      text.digits[0] = 1;
      ++text.exponent;
    }
  }
  text.count = significant_digits;
  while (text.count > 1 && text.digits[text.count - 1] == 0) --text.count;
  return text;
}

rounded_digits zero_digits() {
  rounded_digits text{};
  text.count = 1;  // the single digit 0 with e = 0, no sign
  return text;
}

// A magnitude below 10^-(N+2) has e <= -(N+1) even after the 16-digit rounding raised it to the
// next power of ten, so no place down to the N-th decimal is taken and every decimal is 0: the
// exact value (up to 767 digits for a subnormal) need not be computed.
bool vanishes_at(const double_parts& parts, unsigned decimals) {
  // The magnitude is below 2^(exponent + 53), which is below 10^-(N+2) when exponent + 53 is at
  // most -(N+2) log2(10). 3321929 / 10^6 lies just above log2(10) = 3.32192809..., so the integer
  // test never holds where the exact one does not.
  constexpr long long log2_of_ten_millionths = 3321929;
  const long long binary_places = static_cast<long long>(parts.exponent) + 53;
  return binary_places * 1000000 <= -(static_cast<long long>(decimals) + 2) * log2_of_ten_millionths;
}

// The digits of such a magnitude as far as the layout reads them: one digit with e = -(N+1).
rounded_digits vanishing_digits(bool negative, unsigned decimals) {
  rounded_digits text{};
  text.negative = negative;
  text.digits[0] = 1;
  text.count = 1;
  text.exponent = -static_cast<int>(decimals) - 1;
  return text;
}

// ---- Rounding to N decimals and the layout ----------------------------------------------------

// t = e + N is at most the largest double's e (its integer digits) plus the most decimals.
constexpr int max_taken = static_cast<int>(max_double_integer_digits + max_fixed_decimals);

// Steps 4 and 5: the places down to the N-th decimal, rounded half up there.
struct rounded_places {
  unsigned char places[1 + max_taken];  // places[0] is the extra 0 in front, then t places
  int taken;                            // t, or 0 when t is negative
  int exponent;                         // e, raised by one when the carry reached places[0]
};

rounded_places round_to_decimals(const rounded_digits& text, unsigned decimals) {
  rounded_places rounded{};
  rounded.exponent = text.exponent;
  const int t = text.exponent + static_cast<int>(decimals);
  if (t < 0) return rounded;  // nothing taken, nothing rounded

  rounded.taken = t < max_taken ? t : max_taken;  // never cut for a double (see max_taken)
  const auto count = static_cast<int>(text.count);
  for (int i = 0; i < rounded.taken && i < count; ++i) rounded.places[1 + i] = text.digits[i];

  if (rounded.taken < count && text.digits[rounded.taken] >= 5) {
    int i = rounded.taken;
    while (rounded.places[i] == 9) rounded.places[i--] = 0;  // places[0] is 0, so this stops
    ++rounded.places[i];
    if (i == 0) ++rounded.exponent;
  }
  return rounded;
}

// Appends to the text; the capacity holds every layout, the bound keeps the store in the array.
void append(fixed_text& text, char byte) {
  if (text.size < sizeof text.bytes) text.bytes[text.size++] = byte;
}

// Step 6: sign, integer part, point and fraction.
fixed_text lay_out(const rounded_digits& text, const rounded_places& rounded, unsigned decimals) {
  fixed_text out{};
  if (text.negative) append(out, '-');

  // The carry into the extra place makes it the first digit; e was raised with it.
  const unsigned char* digits = rounded.places[0] != 0 ? rounded.places : rounded.places + 1;
  const int available = rounded.places[0] != 0 ? rounded.taken + 1 : rounded.taken;
  const int e = rounded.exponent;
  int next = 0;
  auto next_digit = [&]() -> char {
    const int digit = next < available ? digits[next] : 0;
    ++next;
    return static_cast<char>('0' + digit);
  };

  if (e > 0) {
    for (int i = 0; i < e; ++i) append(out, next_digit());
  } else {
    append(out, '0');
  }
  if (decimals == 0) return out;

  append(out, '.');
  const int n = static_cast<int>(decimals);
  const int leading_zeros = e < 0 ? (-e < n ? -e : n) : 0;
  for (int i = 0; i < leading_zeros; ++i) append(out, '0');
  for (int i = leading_zeros; i < n; ++i) append(out, next_digit());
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
  if (decimals > max_fixed_decimals) decimals = max_fixed_decimals;
  // Step 1: class and sign.
  const double_parts parts = double_parts_of(value);
  if (!parts.finite) {
    return marker_text(parts.negative, parts.significand == 0 ? "1.#INF"_cp437 : "1.#NAN"_cp437);
  }

  rounded_digits text = zero_digits();
  if (parts.significand != 0 && vanishes_at(parts, decimals)) {
    text = vanishing_digits(parts.negative, decimals);
  } else if (parts.significand != 0) {
    exact_limbs limbs;
    text = round_to_sixteen_digits(read_leading_digits(exact_decimal_of(parts, limbs)), parts.negative);
  }
  return lay_out(text, round_to_decimals(text, decimals), decimals);
}
