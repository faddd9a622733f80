// Exact whole numbers in base 10^9 of a capacity that their owner chooses: the one big-integer
// arithmetic of the program, behind the exact decimal texts of doubles and extended values.
#pragma once

#include <cstdint>

// One limb holds nine decimal digits.
inline constexpr std::uint32_t exact_limb_base = 1000000000;
inline constexpr unsigned exact_limb_digits = 9;

// The limbs that a number of this many decimal digits needs.
constexpr unsigned exact_limbs_for(unsigned digits) {
  return (digits + exact_limb_digits - 1) / exact_limb_digits;
}

// A whole number in limbs that its owner provides (nothing on the heap). No operation writes
// past the capacity: a result that would need more limbs is cut to its low limbs and marked.
struct exact_integer {
  std::uint32_t* limbs;  // `capacity` limbs, least significant first; those from `count` on unused
  unsigned capacity;     // at least 1
  unsigned count;        // limbs in use: at least 1, the highest one not 0 unless the number is 0
  bool cut;              // a result did not fit: the number is wrong
};

// `value` in the owner's limbs.
exact_integer exact_integer_of(std::uint32_t* limbs, unsigned capacity, std::uint64_t value);

template <unsigned capacity>
exact_integer exact_integer_of(std::uint32_t (&limbs)[capacity], std::uint64_t value) {
  static_assert(capacity >= 1);
  return exact_integer_of(limbs, capacity, value);
}

// n = n × 2^exponent and n × 5^exponent.
void multiply_by_power_of_two(exact_integer& n, unsigned exponent);
void multiply_by_power_of_five(exact_integer& n, unsigned exponent);

// The number of decimal digits of n (1 for 0). The first min(wanted, that number) of them, most
// significant first, go to `digits` as the characters '0' to '9'.
unsigned decimal_digits(const exact_integer& n, char* digits, unsigned wanted);
