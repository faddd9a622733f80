// The exact whole numbers: products and sums against the tests' binary reference, the order of
// two numbers, the leading digits, and the capacity that is never written past.
#include "numeric/exact_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <string>

#include "tests/reference/big_integer.h"

namespace {

constexpr unsigned capacity = exact_limbs_for(5000);  // more digits than any product below

std::string digits_of(const exact_integer& n) {
  std::string digits(capacity * exact_limb_digits, '?');
  const unsigned count = decimal_digits(n, digits.data(), static_cast<unsigned>(digits.size()));
  digits.resize(count);
  return digits;
}

// (value × 5^fives × 2^twos × 10^tens) × factor + addend, by the engine and by the reference.
struct product_case {
  std::uint64_t value;
  unsigned fives;
  unsigned twos;
  unsigned tens;
  std::uint64_t factor;  // below 10^18
  std::uint64_t addend;
};

reference::big_integer reference_of(const product_case& c) {
  reference::big_integer n = reference::big_of(c.value);
  multiply_by_power_of_five(n, c.fives);
  shift_left(n, c.twos);
  multiply_by_power_of_ten(n, c.tens);
  reference::big_integer product;
  for (std::uint64_t factor = c.factor, place = 0; factor != 0; factor >>= 32, place += 32) {
    reference::big_integer part = n;
    multiply(part, static_cast<std::uint32_t>(factor));
    shift_left(part, static_cast<unsigned>(place));
    add(product, part);
  }
  add(product, reference::big_of(c.addend));
  return product;
}

std::string engine_digits(const product_case& c) {
  std::uint32_t limbs[capacity];
  exact_integer n = exact_integer_of(limbs, c.value);
  multiply_by_power_of_five(n, c.fives);
  multiply_by_power_of_two(n, c.twos);
  multiply_by_power_of_ten(n, c.tens);
  multiply(n, c.factor);
  add(n, c.addend);
  EXPECT_FALSE(n.cut);
  return digits_of(n);
}

std::string reference_digits(const product_case& c) { return decimal_string(reference_of(c)); }

constexpr std::uint64_t largest_factor = exact_factor_limit - 1;
constexpr std::uint64_t most = ~std::uint64_t{0};

const product_case product_cases[] = {
    {0, 0, 0, 0, 1, 0}, {0, 100, 100, 100, 7, 0},        // zero stays one limb 0, also shifted
    {7, 0, 0, 0, 0, 0}, {123456789012, 40, 0, 9, 0, 5},  // a factor 0 leaves no leading zero limbs
    {999999999, 0, 0, 0, 1, 1}, {1000000000, 0, 0, 0, 1, 0},  // the first carry into a new limb
    {999999999999999999, 0, 0, 0, 1, 1},                 // a carry through every limb
    {most, 0, 0, 0, largest_factor, most},               // the largest value, factor and addend
    {most, 0, 0, 0, 1000000000, 0},                      // a factor whose low limb is 0
    {123456789, 0, 0, 0, 999999999, 0},                  // a factor of one limb, its largest
    {1, 0, 32, 0, 1, 0}, {1, 0, 31, 0, 1, 0}, {1, 0, 33, 0, 1, 0},  // around a step of 2^32
    {1, 13, 0, 0, 1, 0}, {1, 12, 0, 0, 1, 0}, {1, 14, 0, 0, 1, 0},  // around a step of 5^13
    {1, 0, 0, 9, 1, 0}, {3, 0, 0, 8, 1, 0}, {3, 0, 0, 10, 1, 0},    // around a whole limb of 10s
    {(std::uint64_t{1} << 53) - 1, 1074, 0, 0, 1, 0},    // the most digits of a double's exact value
    {(std::uint64_t{1} << 53) - 1, 0, 971, 0, 1, 0},     // the largest double
    {most, 0, 16384 - 64, 0, 1, 0},                      // the largest extended value
};

TEST(ExactInteger, ProductsAgreeWithTheReference) {
  for (const product_case& c : product_cases) {
    EXPECT_EQ(engine_digits(c), reference_digits(c))
        << c.value << " * 5^" << c.fives << " * 2^" << c.twos << " * " << c.factor;
  }
  std::mt19937_64 random(13);
  for (int i = 0; i < 3000; ++i) {
    const product_case c{random() >> (random() % 64), static_cast<unsigned>(random() % 700),
                         static_cast<unsigned>(random() % 1200), static_cast<unsigned>(random() % 400),
                         (random() >> (random() % 64)) % exact_factor_limit, random() >> (random() % 64)};
    ASSERT_EQ(engine_digits(c), reference_digits(c))
        << c.value << " * 5^" << c.fives << " * 2^" << c.twos << " * " << c.factor;
  }
}

// The order of two numbers, against the reference's, for neighbours and for random pairs.
TEST(ExactInteger, CompareAgreesWithTheReference) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 3000; ++i) {
    product_case a{random() >> (random() % 64), 0, static_cast<unsigned>(random() % 300),
                   static_cast<unsigned>(random() % 100), 1, 0};
    product_case b = a;
    switch (random() % 3) {
      case 0: b.addend = random() % 3; break;  // equal, or just above
      case 1: a.addend = random() % 3; break;  // equal, or just below
      default: b = {random() >> (random() % 64), 0, static_cast<unsigned>(random() % 300),
                    static_cast<unsigned>(random() % 100), 1, 0};
    }
    std::uint32_t a_limbs[capacity];
    std::uint32_t b_limbs[capacity];
    exact_integer x = exact_integer_of(a_limbs, a.value);
    exact_integer y = exact_integer_of(b_limbs, b.value);
    for (auto [n, c] : {std::pair{&x, &a}, std::pair{&y, &b}}) {
      multiply_by_power_of_two(*n, c->twos);
      multiply_by_power_of_ten(*n, c->tens);
      add(*n, c->addend);
    }
    ASSERT_EQ(compare(x, y), reference::compare(reference_of(a), reference_of(b)))
        << a.value << " * 2^" << a.twos << " * 10^" << a.tens << " + " << a.addend << " against "
        << b.value << " * 2^" << b.twos << " * 10^" << b.tens << " + " << b.addend;
  }
}

TEST(ExactInteger, LeadingDigitsStopAtTheWantedCount) {
  std::uint32_t limbs[capacity];
  exact_integer n = exact_integer_of(limbs, 1000000007);  // two limbs: 1 and 000000007
  multiply_by_power_of_two(n, 100);
  const std::string all = digits_of(n);
  for (unsigned wanted : {0u, 1u, 2u, 9u, 10u, 11u, 17u, static_cast<unsigned>(all.size())}) {
    std::string digits(all.size() + 1, '?');
    EXPECT_EQ(decimal_digits(n, digits.data(), wanted), all.size());
    EXPECT_EQ(digits, all.substr(0, wanted) + std::string(all.size() + 1 - wanted, '?')) << wanted;
  }
}

// A number that outgrows its limbs is marked and cut; nothing past them is written.
TEST(ExactInteger, CapacityIsNeverWrittenPast) {
  constexpr std::uint32_t untouched = 0xDEADBEEF;
  struct guarded {
    std::uint32_t limbs[3];
    std::uint32_t after;
  };
  guarded storage{{}, untouched};
  exact_integer n = exact_integer_of(storage.limbs, 999999999999999999);  // two limbs
  EXPECT_FALSE(n.cut);
  multiply(n, 1000000000);  // three limbs, exactly full
  EXPECT_FALSE(n.cut);
  EXPECT_EQ(digits_of(n), "999999999999999999000000000");
  multiply(n, 10);
  EXPECT_TRUE(n.cut);
  multiply_by_power_of_two(n, 1000);
  multiply_by_power_of_five(n, 1000);
  multiply_by_power_of_ten(n, 1000);
  add(n, ~std::uint64_t{0});
  EXPECT_EQ(n.count, 3u);
  EXPECT_EQ(storage.after, untouched);

  guarded copy{{}, untouched};
  std::uint32_t wide[4];
  exact_integer four_limbs = exact_integer_of(wide, 999999999999999999);
  multiply_by_power_of_ten(four_limbs, 18);
  EXPECT_FALSE(four_limbs.cut);
  EXPECT_TRUE(exact_copy(copy.limbs, four_limbs).cut);
  EXPECT_EQ(copy.after, untouched);

  std::uint32_t one_limb[1];
  EXPECT_TRUE(exact_integer_of(one_limb, 1000000000).cut);
  EXPECT_FALSE(exact_integer_of(one_limb, 999999999).cut);
  exact_integer shifted = exact_integer_of(one_limb, 5);
  multiply_by_power_of_ten(shifted, 9);
  EXPECT_TRUE(shifted.cut);
}

// A factor beyond two limbs is refused: the number is marked, not multiplied.
TEST(ExactInteger, FactorBeyondTwoLimbsIsRefused) {
  std::uint32_t limbs[capacity];
  exact_integer n = exact_integer_of(limbs, 12);
  multiply(n, exact_factor_limit);
  EXPECT_TRUE(n.cut);
}

}  // namespace
