// Fixed notation with N decimals from the exact decimal value of a double, in integer arithmetic.
//
// The steps: 1. class and sign; 2. the exact value's first 17 significant digits and its
// decimal exponent; 3. half up to 16 digits (the digit text); 4. the places down to the N-th
// decimal, and 5. half up there; 6. the layout.
#include "numeric/format_fixed.h"

#include <bit>
#include <cstdint>

namespace {

// ---- The exact value -------------------------------------------------------------------------

// A finite double is m times 2^q with m below 2^53 and q from -1074 to 971. For q below 0 its
// exact decimal value is m times 5^-q, scaled by 10^q: at most 767 digits (2^53 times 5^1074),
// 86 limbs of nine digits. For q of 0 or more it is the whole number m times 2^q, at most 309
// digits.
constexpr unsigned limb_capacity = 86;
constexpr std::uint32_t limb_base = 1000000000;  // nine decimal digits per limb
constexpr unsigned digits_per_limb = 9;
static_assert(limb_capacity * digits_per_limb >= 767);

constexpr std::uint32_t power_of(std::uint32_t base, unsigned exponent) {
  std::uint32_t power = 1;
  while (exponent-- > 0) power *= base;
  return power;
}

// The largest powers of five and two below 2^32, so that a limb times one fits 64 bits.
constexpr unsigned five_step = 13;
constexpr std::uint32_t five_to_the_13 = power_of(5, five_step);
constexpr unsigned two_step = 31;
constexpr std::uint32_t two_to_the_31 = power_of(2, two_step);

// The magnitude of a finite double as whole times 10^-scale.
struct exact_decimal {
  std::uint32_t limbs[limb_capacity];  // base 10^9, least significant first, none above count
  unsigned count;                      // limbs in use, at least 1
  int scale;                           // decimal places below the point: -q when q < 0, else 0
};

void multiply(exact_decimal& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (unsigned i = 0; i < number.count; ++i) {
    const std::uint64_t product = std::uint64_t{number.limbs[i]} * factor + carry;
    number.limbs[i] = static_cast<std::uint32_t>(product % limb_base);
    carry = product / limb_base;
  }
  // The capacity holds every double (see above); the bound only keeps the store in the array.
  while (carry != 0 && number.count < limb_capacity) {
    number.limbs[number.count++] = static_cast<std::uint32_t>(carry % limb_base);
    carry /= limb_base;
  }
}

exact_decimal exact_decimal_of(std::uint64_t significand, int binary_exponent) {
  exact_decimal number{};
  number.limbs[0] = static_cast<std::uint32_t>(significand % limb_base);
  number.limbs[1] = static_cast<std::uint32_t>(significand / limb_base % limb_base);
  number.count = 2;
  const auto remaining_limb = static_cast<std::uint32_t>(significand / limb_base / limb_base);
  if (remaining_limb != 0) number.limbs[number.count++] = remaining_limb;

  if (binary_exponent < 0) {
    number.scale = -binary_exponent;
    unsigned fives = static_cast<unsigned>(number.scale);
    for (; fives >= five_step; fives -= five_step) multiply(number, five_to_the_13);
    multiply(number, power_of(5, fives));
  } else {
    unsigned twos = static_cast<unsigned>(binary_exponent);
    for (; twos >= two_step; twos -= two_step) multiply(number, two_to_the_31);
    multiply(number, power_of(2, twos));
  }
  while (number.count > 1 && number.limbs[number.count - 1] == 0) --number.count;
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
struct digit_text {
  bool negative;                            // the sign flag: minus, also for a value that rounds to 0
  unsigned char digits[significant_digits];  // d1 d2 ... dk as values 0 to 9; d1 is 0 only for a zero
  unsigned count;                           // k: 1 to 16, without trailing zeros
  int exponent;                             // e: the magnitude is 0.d1 d2 ... dk times 10^e
};

unsigned digits_in(std::uint32_t limb) {
  unsigned count = 1;
  while (limb >= 10) {
    limb /= 10;
    ++count;
  }
  return count;
}

// Step 2: the leading digits and the decimal exponent of the exact value.
leading_digits read_leading_digits(const exact_decimal& number) {
  leading_digits leading{};
  const unsigned top_digits = digits_in(number.limbs[number.count - 1]);
  leading.exponent = static_cast<int>(top_digits + digits_per_limb * (number.count - 1)) - number.scale;

  unsigned taken = 0;
  for (unsigned limb = number.count; limb-- > 0 && taken <= significant_digits;) {
    const unsigned width = limb == number.count - 1 ? top_digits : digits_per_limb;
    std::uint32_t place = power_of(10, width - 1);
    for (unsigned i = 0; i < width && taken <= significant_digits; ++i, place /= 10) {
      leading.digits[taken++] = static_cast<unsigned char>(number.limbs[limb] / place % 10);
    }
  }
  return leading;  // places beyond a short value stay 0, which is exact
}

// Step 3: half up at the 16th digit (the 17th decides), then without trailing zeros.
digit_text round_to_sixteen_digits(const leading_digits& leading, bool negative) {
  digit_text text{};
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

digit_text zero_digit_text() {
  digit_text text{};
  text.count = 1;  // the single digit 0 with e = 0, no sign
  return text;
}

// ---- Rounding to N decimals and the layout ----------------------------------------------------

// t = e + N is at most 309 + max_fixed_decimals: the largest double has e = 309.
constexpr int max_taken = 309 + static_cast<int>(max_fixed_decimals);

// Steps 4 and 5: the places down to the N-th decimal, rounded half up there.
struct rounded_places {
  unsigned char places[1 + max_taken];  // places[0] is the extra 0 in front, then t places
  int taken;                            // t, or 0 when t is negative
  int exponent;                         // e, raised by one when the carry reached places[0]
};

rounded_places round_to_decimals(const digit_text& text, unsigned decimals) {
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
fixed_text lay_out(const digit_text& text, const rounded_places& rounded, unsigned decimals) {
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

// ---- Step 1: class and sign --------------------------------------------------------------------

constexpr unsigned fraction_bits = 52;
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t hidden_bit = std::uint64_t{1} << fraction_bits;  // a normal double's leading 1
constexpr std::uint64_t fraction_mask = hidden_bit - 1;
constexpr std::uint64_t biased_exponent_all_ones = 0x7FF;
constexpr int exponent_bias = 1075;  // a normal double is (hidden bit | fraction) times 2^(E - 1075)

}  // namespace

fixed_text format_fixed(double value, unsigned decimals) {
  if (decimals > max_fixed_decimals) decimals = max_fixed_decimals;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits & sign_bit) != 0;
  const std::uint64_t fraction = bits & fraction_mask;
  const std::uint64_t biased_exponent = (bits & ~sign_bit) >> fraction_bits;

  if (biased_exponent == biased_exponent_all_ones) {
    return marker_text(negative, fraction == 0 ? "1.#INF"_cp437 : "1.#NAN"_cp437);
  }

  digit_text text = zero_digit_text();
  if ((bits & ~sign_bit) != 0) {
    // A subnormal has no hidden bit and the exponent of the smallest normal.
    const std::uint64_t significand = biased_exponent == 0 ? fraction : (fraction | hidden_bit);
    const int binary_exponent =
        (biased_exponent == 0 ? 1 : static_cast<int>(biased_exponent)) - exponent_bias;
    text = round_to_sixteen_digits(read_leading_digits(exact_decimal_of(significand, binary_exponent)),
                                   negative);
  }
  return lay_out(text, round_to_decimals(text, decimals), decimals);
}
