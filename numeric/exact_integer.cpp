// Exact whole numbers in base 10^9: products with powers of 2 and 5, and the decimal digits out.
#include "numeric/exact_integer.h"

#include "base/expects.h"

namespace {

constexpr std::uint32_t power_of(std::uint32_t base, unsigned exponent) {
  std::uint32_t power = 1;
  while (exponent-- > 0) power *= base;
  return power;
}

// The largest steps by which a power is multiplied in: a limb (below 2^30) times a step (at
// most 2^32) plus a carry (below 2^33) stays below 2^64.
constexpr unsigned two_step = 32;
constexpr std::uint64_t two_to_the_32 = std::uint64_t{1} << two_step;
constexpr unsigned five_step = 13;  // 5^13 < 2^32 < 5^14
constexpr std::uint32_t five_to_the_13 = power_of(5, five_step);
static_assert(std::uint64_t{exact_limb_base} * two_to_the_32 + (two_to_the_32 << 1) < ~std::uint64_t{0});

// Stores a carry out of the top limb, or marks the number cut where there is no room.
void store_carry(exact_integer& n, std::uint64_t carry) {
  for (; carry != 0; carry /= exact_limb_base) {
    if (n.count == n.capacity) {
      n.cut = true;
      return;
    }
    n.limbs[n.count++] = static_cast<std::uint32_t>(carry % exact_limb_base);
  }
}

// n = n × step for a step of at most 2^32: one product a limb. One copy of the loop serves
// every power, where inlined it would be repeated in the program text for each.
[[gnu::noinline]] void multiply_by_step(exact_integer& n, std::uint64_t step) {
  TARVEX_EXPECTS(step <= two_to_the_32);
  std::uint64_t carry = 0;
  for (unsigned i = 0; i < n.count; ++i) {
    const std::uint64_t product = n.limbs[i] * step + carry;
    n.limbs[i] = static_cast<std::uint32_t>(product % exact_limb_base);
    carry = product / exact_limb_base;
  }
  store_carry(n, carry);
}

}  // namespace

exact_integer exact_integer_of(std::uint32_t* limbs, unsigned capacity, std::uint64_t value) {
  TARVEX_EXPECTS(capacity >= 1);
  exact_integer n{limbs, capacity, 1, false};
  limbs[0] = static_cast<std::uint32_t>(value % exact_limb_base);
  store_carry(n, value / exact_limb_base);
  return n;
}

void multiply_by_power_of_two(exact_integer& n, unsigned exponent) {
  for (; exponent >= two_step; exponent -= two_step) multiply_by_step(n, two_to_the_32);
  multiply_by_step(n, std::uint64_t{1} << exponent);
}

void multiply_by_power_of_five(exact_integer& n, unsigned exponent) {
  for (; exponent >= five_step; exponent -= five_step) multiply_by_step(n, five_to_the_13);
  multiply_by_step(n, power_of(5, exponent));
}

unsigned decimal_digits(const exact_integer& n, char* digits, unsigned wanted) {
  const unsigned top = n.count - 1;
  unsigned top_digits = 1;  // the top limb without its leading zeros
  for (std::uint32_t rest = n.limbs[top]; rest >= 10; rest /= 10) ++top_digits;

  unsigned taken = 0;
  for (unsigned limb = n.count; limb-- > 0 && taken < wanted;) {
    std::uint32_t place = power_of(10, (limb == top ? top_digits : exact_limb_digits) - 1);
    for (; place != 0 && taken < wanted; place /= 10) {
      digits[taken++] = static_cast<char>('0' + n.limbs[limb] / place % 10);
    }
  }
  return top_digits + exact_limb_digits * top;
}
