// The exact decimal text of extended values: a table of edges and a comparison with a slow
// binary reference over random values.
#include "numeric/format_whole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "tests/reference/big_integer.h"

namespace {

std::string text_of(extended value) {
  const whole_text text = format_whole(value);
  return {text.bytes, text.size};
}

// significand × 2^exponent, built with exact doublings and halvings.
extended value_of(std::uint64_t significand, int exponent) {
  return std::ldexp(static_cast<extended>(significand), exponent);
}

// The reference: significand × 2^exponent in the tests' binary big integer.
std::string reference_text(std::uint64_t significand, int exponent) {
  reference::big_integer exact = reference::big_of(significand);
  shift_left(exact, static_cast<unsigned>(exponent));
  return decimal_string(exact);
}

struct whole_case {
  extended value;
  const char* text;
};

const extended infinity = std::numeric_limits<extended>::infinity();

const whole_case whole_cases[] = {
    {0.0L, "0"}, {-0.0L, "-0"}, {1.0L, "1"}, {-7.0L, "-7"},
    {18446744073709551615.0L, "18446744073709551615"},    // 2^64 − 1, all significand bits
    {18446744073709551616.0L, "18446744073709551616"},    // 2^64
    {1124000727777607680000.0L, "1124000727777607680000"},
    // fractions round to nearest, ties to even
    {0.5L, "0"}, {1.5L, "2"}, {2.5L, "2"}, {-2.5L, "-2"}, {0.75L, "1"}, {0.25L, "0"},
    {0.49999999999999999997L, "0"}, {4611686018427387903.5L, "4611686018427387904"},
    {std::numeric_limits<extended>::denorm_min(), "0"},
    {infinity, "inf"}, {-infinity, "-inf"},
    {std::numeric_limits<extended>::quiet_NaN(), "nan"},
};

TEST(FormatWhole, Table) {
  for (const whole_case& c : whole_cases) {
    EXPECT_EQ(text_of(c.value), c.text) << "value " << static_cast<double>(c.value);
  }
}

TEST(FormatWhole, LargestValueHasEveryDigit) {
  const std::string text = text_of(extended_largest);
  EXPECT_EQ(text.size(), max_whole_digits);
  EXPECT_EQ(text, reference_text(~std::uint64_t{0}, 16384 - 64));
}

TEST(FormatWhole, AgreesWithSlowReference) {
  std::mt19937_64 random(20260101);
  for (int i = 0; i < 2000; ++i) {
    // A whole number with 1 to 64 significant bits, shifted up to 400 places.
    const std::uint64_t significand = random() >> (random() % 64);
    const int exponent = static_cast<int>(random() % 401);
    ASSERT_EQ(text_of(value_of(significand, exponent)), reference_text(significand, exponent))
        << significand << " * 2^" << exponent;
  }
}

}  // namespace
