// The exact whole numbers: products with powers of 2 and 5 against the tests' binary reference,
// the leading digits, and the capacity, filled exactly or outgrown, never written past.
#include "numeric/exact_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/reference/big_integer.h"

namespace {

constexpr unsigned capacity = exact_limbs_for(5000);  // more digits than any product below

std::string digits_of(const exact_integer& n) {
  std::string digits(n.count * exact_limb_digits, '?');
  const unsigned count = decimal_digits(n, digits.data(), static_cast<unsigned>(digits.size()));
  digits.resize(count);
  return digits;
}

// value × 5^fives × 2^twos, by the engine and by the reference.
struct product_case {
  std::uint64_t value;
  unsigned fives;
  unsigned twos;
};

std::string engine_digits(const product_case& c) {
  std::uint32_t limbs[capacity];
  exact_integer n = exact_integer_of(limbs, c.value);
  multiply_by_power_of_five(n, c.fives);
  multiply_by_power_of_two(n, c.twos);
  EXPECT_FALSE(n.cut);
  return digits_of(n);
}

std::string reference_digits(const product_case& c) {
  reference::big_integer n = reference::big_of(c.value);
  multiply_by_power_of_five(n, c.fives);
  shift_left(n, c.twos);
  return decimal_string(n);
}

constexpr std::uint64_t most = ~std::uint64_t{0};

const product_case product_cases[] = {
    {0, 0, 0}, {0, 100, 100},                       // zero stays one limb 0, also multiplied
    {7, 0, 0}, {999999999, 0, 0}, {1000000000, 0, 0},  // one limb full, and the second one begun
    {999999999, 0, 1},                              // the first carry into a new limb
    {most, 0, 0},                                   // the largest value: three limbs
    {1, 0, 32}, {1, 0, 31}, {1, 0, 33},             // around a step of 2^32
    {1, 13, 0}, {1, 12, 0}, {1, 14, 0},             // around a step of 5^13
    {most, 13, 32},                                 // the largest value times both largest steps
    {(std::uint64_t{1} << 53) - 1, 0, 971},         // the largest double
    {(std::uint64_t{1} << 53) - 1, 1074, 0},        // the smallest subnormal's digits times 2^53 − 1
    {most, 0, 16384 - 64},                          // the largest extended value
};

TEST(ExactInteger, ProductsAgreeWithTheReference) {
  for (const product_case& c : product_cases) {
    EXPECT_EQ(engine_digits(c), reference_digits(c)) << c.value << " * 5^" << c.fives << " * 2^" << c.twos;
  }
  std::mt19937_64 random(13);
  for (int i = 0; i < 3000; ++i) {
    const product_case c{random() >> (random() % 64), static_cast<unsigned>(random() % 700),
                         static_cast<unsigned>(random() % 1200)};
    ASSERT_EQ(engine_digits(c), reference_digits(c)) << c.value << " * 5^" << c.fives << " * 2^" << c.twos;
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

// value × 5^fives × 2^twos in limbs of a given capacity: a number that exactly fills them is whole
// and not marked; one that needs a limb more is marked cut. Nothing past the limbs is written.
struct capacity_case {
  std::uint64_t value;
  unsigned fives;
  unsigned twos;
  unsigned limbs;
  bool cut;
};

const capacity_case capacity_cases[] = {
    {999999999, 0, 0, 1, false},           // nine digits fill one limb
    {1000000000, 0, 0, 1, true},           // ten do not
    {999999999999999999, 0, 0, 2, false},  // the value alone fills two
    {most, 0, 0, 2, true},                 // twenty digits need three
    {most, 0, 0, 3, false},
    {999999999, 0, 32, 3, false},          // one product's carry fills two new limbs
    {999999999, 0, 32, 2, true},           // ... where only one is left
    {1, 38, 0, 3, false},                  // 5^38, 27 digits, fills three limbs
    {1, 39, 0, 3, true},                   // 5^39, 28 digits
    {999999999999999999, 0, 29, 3, false}, // 27 digits
    {999999999999999999, 0, 30, 3, true},  // 28 digits
    {7, 1000, 1000, 3, true},              // far past: the number stays cut, the limbs untouched
};

TEST(ExactInteger, CapacityIsFilledExactlyAndNeverWrittenPast) {
  constexpr std::uint32_t untouched = 0xDEADBEEF;
  for (const capacity_case& c : capacity_cases) {
    std::uint32_t storage[4] = {untouched, untouched, untouched, untouched};
    exact_integer n = exact_integer_of(storage, c.limbs, c.value);
    multiply_by_power_of_five(n, c.fives);
    multiply_by_power_of_two(n, c.twos);
    EXPECT_EQ(n.cut, c.cut) << c.value << " * 5^" << c.fives << " * 2^" << c.twos << " in " << c.limbs;
    EXPECT_LE(n.count, c.limbs);
    for (unsigned i = c.limbs; i < 4; ++i) EXPECT_EQ(storage[i], untouched) << "limb " << i;
    if (!c.cut) {
      EXPECT_EQ(n.count, c.limbs);
      EXPECT_EQ(digits_of(n), reference_digits({c.value, c.fives, c.twos}));
    }
  }
}

// Every digit count gets the limbs that its smallest number, 10^(digits − 1), fills: that one
// fits, and one limb fewer does not (at 1 mod 9 digits the last limb holds a single digit).
TEST(ExactInteger, LimbsForEveryDigitCount) {
  for (unsigned digits = 1; digits <= 800; ++digits) {
    const unsigned limbs = exact_limbs_for(digits);
    for (const unsigned given : {limbs, limbs - 1}) {
      if (given == 0) continue;
      std::uint32_t storage[capacity];
      exact_integer n = exact_integer_of(storage, given, 1);
      multiply_by_power_of_five(n, digits - 1);
      multiply_by_power_of_two(n, digits - 1);
      EXPECT_EQ(n.cut, given < limbs) << digits << " digits in " << given << " limbs";
      std::string power_of_ten(digits, '0');
      power_of_ten[0] = '1';
      if (!n.cut) {
        EXPECT_EQ(digits_of(n), power_of_ten);
      }
    }
  }
}

}  // namespace
