// The exact decimal text of extended values: a table of edges and a comparison with a slow
// binary reference over random values.
#include "numeric/format_whole.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/reference/big_integer.h"

namespace {

std::string text_of(extended value) {
  const whole_text text = format_whole(value);
  return {text.bytes, text.size};
}

extended value_of(std::uint64_t significand, int exponent) {
  return extended_constant(significand, exponent);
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

constexpr std::uint64_t integer_bit = extended_format::integer_bit;
constexpr std::uint16_t special = extended_format::special_exponent;
const extended infinity = extended_from({false, special, integer_bit});

const whole_case whole_cases[] = {
    {0.0, "0"}, {-0.0, "-0"}, {1.0, "1"}, {-7.0, "-7"},
    {value_of(~std::uint64_t{0}, 0), "18446744073709551615"},  // 2^64 − 1, all significand bits
    {0x1p64, "18446744073709551616"},
    {1124000727777607680000.0, "1124000727777607680000"},
    // fractions round to nearest, ties to even
    {0.5, "0"}, {1.5, "2"}, {2.5, "2"}, {-2.5, "-2"}, {0.75, "1"}, {0.25, "0"},
    {value_of(~std::uint64_t{0}, -65), "0"},                        // 0.5 − 2^-65
    {value_of((integer_bit) - 1, -1), "4611686018427387904"},      // 2^62 − 0.5
    {extended_from({false, 0, 1}), "0"},                            // the smallest denormal
    {infinity, "inf"}, {-infinity, "-inf"},
    {extended_from({false, special, integer_bit | extended_format::quiet_bit}), "nan"},
    {extended_from({true, special, integer_bit | extended_format::quiet_bit}), "-nan"},
};

TEST(FormatWhole, Table) {
  for (const whole_case& c : whole_cases) {
    EXPECT_EQ(text_of(c.value), c.text) << "value " << double_of(c.value);
  }
}

TEST(FormatWhole, AgreesWithSlowReference) {
  std::mt19937_64 random(20260101);
  for (int i = 0; i < 2000; ++i) {
    // A whole number with 1 to 64 significant bits, shifted up to 9 places; the text has at
    // most max_whole_digits digits.
    const std::uint64_t significand = random() >> (random() % 64);
    const int exponent = static_cast<int>(random() % 10);
    const std::string expected = reference_text(significand, exponent);
    if (expected.size() > max_whole_digits) continue;
    ASSERT_EQ(text_of(value_of(significand, exponent)), expected)
        << significand << " * 2^" << exponent;
  }
}

}  // namespace
