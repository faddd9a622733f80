// Exact unsigned integers of any size, for the slow references of the fuzz targets.
#pragma once

#include <cstdint>
#include <vector>

// Little-endian limbs of 32 bits; no leading zero limbs (zero has none at all).
struct exact_integer {
  std::vector<std::uint32_t> limbs;
};

inline void trim(exact_integer& n) {
  while (!n.limbs.empty() && n.limbs.back() == 0) n.limbs.pop_back();
}

// Splits the value into its low and high limb; trim then drops a zero high limb, and both of them
// for 0, so zero ends with no limbs.
inline exact_integer exact_of(std::uint64_t value) {
  exact_integer n;
  n.limbs = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  trim(n);
  return n;
}

inline void multiply(exact_integer& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n.limbs) {
    // Cannot overflow: the largest case, (2^32 - 1) * (2^32 - 1) + (2^32 - 1), is below 2^64, and
    // the carry it leaves fits one limb.
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.limbs.push_back(static_cast<std::uint32_t>(carry));
  // Matters for a factor of 0, which leaves limbs that are all zero.
  trim(n);
}

inline void add(exact_integer& n, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::size_t i = 0; i < n.limbs.size() && carry != 0; ++i) {
    const std::uint64_t sum = std::uint64_t{n.limbs[i]} + carry;
    n.limbs[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  // Also gives zero its first limb: with no limbs the loop is skipped and the addend is still the
  // carry.
  if (carry != 0) n.limbs.push_back(static_cast<std::uint32_t>(carry));
}

inline void multiply_by_power_of_ten(exact_integer& n, unsigned exponent) {
  // 10^9 is the largest power of ten that fits a 32-bit factor; an exponent of 20 takes two such
  // steps, then two by 10.
  for (; exponent >= 9; exponent -= 9) multiply(n, 1000000000u);
  for (; exponent > 0; --exponent) multiply(n, 10);
}

inline void shift_left(exact_integer& n, unsigned bits) {
  // Inserted limbs would give zero leading zero limbs.
  if (n.limbs.empty()) return;
  n.limbs.insert(n.limbs.begin(), bits / 32, 0u);
  const unsigned rest = bits % 32;
  // Without this, the loop would shift a 32-bit limb by 32, which is undefined.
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
inline int compare(const exact_integer& a, const exact_integer& b) {
  // The limb count decides only because neither number has leading zero limbs.
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (std::size_t i = a.limbs.size(); i-- > 0;) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

// Compares n × 10^ten_exponent with c × 2^two_exponent, exactly.
inline int compare_scaled(exact_integer n, long ten_exponent, exact_integer c, long two_exponent) {
  // A negative exponent scales the opposite side instead, so both stay integers: 5 × 10^-1 against
  // 1 × 2^-1 becomes 10 against 10, giving 0.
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
