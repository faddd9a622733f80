// The exact decimal text of an extended value's whole part, worked out in base 10^9.
#include "numeric/format_whole.h"

#include <cstdint>

namespace {

// One limb holds nine decimal digits.
constexpr std::uint32_t limb_base = 1000000000;
constexpr unsigned digits_per_limb = 9;
constexpr unsigned limb_capacity = (max_whole_digits + digits_per_limb - 1) / digits_per_limb;
// A limb below 10^9 < 2^30, shifted by 32 bits, plus a carry below 2^33 stays below 2^64.
constexpr int bits_per_shift = 32;

// A whole number in base 10^9, the least significant limb first.
struct decimal_limbs {
  std::uint32_t limb[limb_capacity];
  unsigned count;  // limbs in use, at least 1
};

// Step 1: the whole number nearest to significand / 2^fraction_bits, ties to even.
std::uint64_t rounded_whole(std::uint64_t significand, int fraction_bits) {
  if (fraction_bits <= 0) return significand;
  if (fraction_bits > 64) return 0;  // the value is below one half
  if (fraction_bits == 64) {
    constexpr std::uint64_t one_half = std::uint64_t{1} << 63;
    return significand > one_half ? 1 : 0;  // exactly one half goes to the even 0
  }
  const std::uint64_t whole = significand >> fraction_bits;
  const std::uint64_t fraction = significand & ((std::uint64_t{1} << fraction_bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  const bool up = fraction > half || (fraction == half && (whole & 1) != 0);
  return whole + (up ? 1 : 0);  // whole is below 2^63 here, so this cannot wrap
}

// Step 2: the whole number in limbs.
decimal_limbs limbs_of(std::uint64_t whole) {
  decimal_limbs n;
  n.count = 0;
  do {
    n.limb[n.count++] = static_cast<std::uint32_t>(whole % limb_base);
    whole /= limb_base;
  } while (whole != 0);
  return n;
}

// Step 3: n times 2^exponent. Every intermediate value is at most the final one, which is at
// most the largest extended value, so the limbs never exceed their capacity.
void multiply_by_power_of_two(decimal_limbs& n, int exponent) {
  while (exponent > 0) {
    const int shift = exponent < bits_per_shift ? exponent : bits_per_shift;
    exponent -= shift;
    std::uint64_t carry = 0;
    for (unsigned i = 0; i < n.count; ++i) {
      const std::uint64_t product = (std::uint64_t{n.limb[i]} << shift) + carry;
      n.limb[i] = static_cast<std::uint32_t>(product % limb_base);
      carry = product / limb_base;
    }
    while (carry != 0) {
      n.limb[n.count++] = static_cast<std::uint32_t>(carry % limb_base);
      carry /= limb_base;
    }
  }
}

void append(whole_text& text, char byte) { text.bytes[text.size++] = byte; }

void append(whole_text& text, const char* word) {
  while (*word != '\0') append(text, *word++);
}

// Step 4: the digits, the most significant limb without leading zeros, every other one with
// all nine digits.
void append_digits(whole_text& text, const decimal_limbs& n) {
  char reversed[digits_per_limb];
  unsigned count = 0;
  std::uint32_t top = n.limb[n.count - 1];
  do {
    reversed[count++] = static_cast<char>('0' + top % 10);
    top /= 10;
  } while (top != 0);
  while (count > 0) append(text, reversed[--count]);

  for (unsigned i = n.count - 1; i-- > 0;) {
    std::uint32_t limb = n.limb[i];
    for (unsigned d = digits_per_limb; d-- > 0;) {
      reversed[d] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    for (char digit : reversed) append(text, digit);
  }
}

}  // namespace

whole_text format_whole(extended value) {
  const extended_fields fields = fields_of(value);
  whole_text text;
  text.size = 0;
  if (fields.negative) append(text, '-');
  if (is_nan(fields)) {
    append(text, "nan");
    return text;
  }
  if (is_infinite(fields)) {
    append(text, "inf");
    return text;
  }
  const int exponent = lowest_bit_exponent(fields);
  decimal_limbs n = limbs_of(rounded_whole(fields.significand, -exponent));
  multiply_by_power_of_two(n, exponent);
  append_digits(text, n);
  return text;
}
