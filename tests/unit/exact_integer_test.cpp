// The exact whole numbers: products of small factors and powers of 2 and 5 against the tests'
// binary reference, the leading digits, and the capacity that is never written past.
#include "numeric/exact_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

// value × 5^fives × 2^twos × factor, by the engine and by the reference.
struct product_case {
  std::uint64_t value;
  unsigned fives;
  unsigned twos;
  std::uint32_t factor;
};

std::string reference_digits(const product_case& c) {
  reference::big_integer n = reference::big_of(c.value);
  multiply_by_power_of_five(n, c.fives);
  shift_left(n, c.twos);
  multiply(n, c.factor);
  return decimal_string(n);
}

std::string engine_digits(const product_case& c) {
  std::uint32_t limbs[capacity];
  exact_integer n = exact_integer_of(limbs, c.value);
  multiply_by_power_of_five(n, c.fives);
  multiply_by_power_of_two(n, c.twos);
  multiply(n, c.factor);
  EXPECT_FALSE(n.cut);
  return digits_of(n);
}

const product_case product_cases[] = {
    {0, 0, 0, 1}, {0, 100, 100, 7},                    // zero stays one limb 0
    {7, 0, 0, 0}, {123456789012, 40, 0, 0},            // a factor 0 leaves no leading zero limbs
    {999999999, 0, 0, 1}, {1000000000, 0, 0, 1},       // one limb, and the first carry into two
    {~std::uint64_t{0}, 0, 0, 0xFFFFFFFFu},            // the largest value and factor
    {1, 0, 32, 1}, {1, 0, 31, 1}, {1, 0, 33, 1},       // around a whole step of 2^32
    {1, 13, 0, 1}, {1, 12, 0, 1}, {1, 14, 0, 1},       // around a whole step of 5^13
    {(std::uint64_t{1} << 53) - 1, 1074, 0, 1},        // the most digits of a double's exact value
    {(std::uint64_t{1} << 53) - 1, 0, 971, 1},         // the largest double
    {~std::uint64_t{0}, 0, 16384 - 64, 1},             // the largest extended value
};

TEST(ExactInteger, ProductsAgreeWithTheReference) {
  for (const product_case& c : product_cases) {
    EXPECT_EQ(engine_digits(c), reference_digits(c))
        << c.value << " * 5^" << c.fives << " * 2^" << c.twos << " * " << c.factor;
  }
  std::mt19937_64 random(13);
  for (int i = 0; i < 3000; ++i) {
    const product_case c{random() >> (random() % 64), static_cast<unsigned>(random() % 700),
                         static_cast<unsigned>(random() % 1200), static_cast<std::uint32_t>(random())};
    ASSERT_EQ(engine_digits(c), reference_digits(c))
        << c.value << " * 5^" << c.fives << " * 2^" << c.twos << " * " << c.factor;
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
  EXPECT_EQ(n.count, 3u);
  EXPECT_EQ(storage.after, untouched);

  std::uint32_t one_limb[1];
  EXPECT_TRUE(exact_integer_of(one_limb, 1000000000).cut);
  EXPECT_FALSE(exact_integer_of(one_limb, 999999999).cut);
}

}  // namespace
