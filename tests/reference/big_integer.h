// Exact unsigned integers of any size in base 2^32: the slow reference of the tests, kept apart
// from the program's own base-10^9 arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

// Little-endian limbs of 32 bits; no leading zero limbs (zero has none at all).
struct big_integer {
  std::vector<std::uint32_t> limbs;
};

// Restores the rule that compare relies on: {5, 0} becomes {5}, and {0} becomes the empty zero.
inline void trim(big_integer& n) {
  while (!n.limbs.empty() && n.limbs.back() == 0) n.limbs.pop_back();
}

inline big_integer big_of(std::uint64_t value) {
  big_integer n;
  n.limbs = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  trim(n);
  return n;
}

inline void multiply(big_integer& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n.limbs) {
    // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.limbs.push_back(static_cast<std::uint32_t>(carry));
  // Needed for a factor of 0, which leaves limbs that are all zero.
  trim(n);
}

inline void add(big_integer& n, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::size_t i = 0; i < n.limbs.size() && carry != 0; ++i) {
    const std::uint64_t sum = std::uint64_t{n.limbs[i]} + carry;
    n.limbs[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  // For n = 0 the loop never runs, and a nonzero addend becomes the first limb here.
  if (carry != 0) n.limbs.push_back(static_cast<std::uint32_t>(carry));
}

inline void add(big_integer& n, const big_integer& addend) {
  // A shorter n is padded with zero limbs, so the loop covers both numbers; a shorter addend
  // counts as 0 in its missing limbs.
  if (n.limbs.size() < addend.limbs.size()) n.limbs.resize(addend.limbs.size(), 0u);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n.limbs.size(); ++i) {
    const std::uint64_t sum = std::uint64_t{n.limbs[i]} + (i < addend.limbs.size() ? addend.limbs[i] : 0) + carry;
    n.limbs[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry != 0) n.limbs.push_back(static_cast<std::uint32_t>(carry));
}

inline void multiply_by_power_of_ten(big_integer& n, unsigned exponent) {
  // 10^9 is the largest power of ten that fits a 32-bit factor; exponent 20 takes two steps of
  // 10^9, then two of 10.
  for (; exponent >= 9; exponent -= 9) multiply(n, 1000000000u);
  for (; exponent > 0; --exponent) multiply(n, 10);
}

inline void multiply_by_power_of_five(big_integer& n, unsigned exponent) {
  for (; exponent >= 13; exponent -= 13) multiply(n, 1220703125u);  // 5^13
  for (; exponent > 0; --exponent) multiply(n, 5);
}

// n × 2^bits.
inline void shift_left(big_integer& n, unsigned bits) {
  // Zero must stay without limbs; whole zero limbs inserted below would break that.
  if (n.limbs.empty()) return;
  n.limbs.insert(n.limbs.begin(), bits / 32, 0u);
  const unsigned rest = bits % 32;
  // With rest 0, the loop would shift a 32-bit limb by 32, which is undefined.
  if (rest == 0) return;
  std::uint32_t carry = 0;
  for (std::uint32_t& limb : n.limbs) {
    const std::uint32_t next_carry = limb >> (32 - rest);
    limb = (limb << rest) | carry;
    carry = next_carry;
  }
  if (carry != 0) n.limbs.push_back(carry);
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int compare(const big_integer& a, const big_integer& b) {
  // More limbs mean a larger number only because neither operand has leading zero limbs.
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (std::size_t i = a.limbs.size(); i-- > 0;) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

// Compares n × 10^ten_exponent with c × 2^two_exponent, exactly.
inline int compare_scaled(big_integer n, long ten_exponent, big_integer c, long two_exponent) {
  // A negative exponent scales the other side instead, so no division rounds: 5 × 10^-1 against 1
  // × 2^-1 becomes 10 against 10, giving 0.
  if (ten_exponent >= 0) {
    multiply_by_power_of_ten(n, static_cast<unsigned>(ten_exponent));
  } else {
    multiply_by_power_of_ten(c, static_cast<unsigned>(-ten_exponent));
  }
  if (two_exponent >= 0) {
    shift_left(c, static_cast<unsigned>(two_exponent));
  } else {
    shift_left(n, static_cast<unsigned>(-two_exponent));
  }
  return compare(n, c);
}

// The decimal digits, most significant first, without leading zeros ("0" for zero): the
// remainders of repeated long division by 10^9.
inline std::string decimal_string(big_integer n) {
  std::string digits;
  while (!n.limbs.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.limbs.size(); i-- > 0;) {
      // The remainder is below 10^9, so it fits the upper half and each quotient fits 32 bits.
      const std::uint64_t current = (remainder << 32) | n.limbs[i];
      n.limbs[i] = static_cast<std::uint32_t>(current / 1000000000u);
      remainder = current % 1000000000u;
    }
    // Drops the limbs that the division turned to zero; the loop ends when none are left.
    trim(n);
    const std::string group = std::to_string(remainder);
    // Every group but the most significant is padded to nine digits: 1000000005 gives "000000005"
    // first, then "1" in front.
    digits.insert(0, n.limbs.empty() ? group : std::string(9 - group.size(), '0') + group);
  }
  return digits.empty() ? "0" : digits;
}

}  // namespace reference
