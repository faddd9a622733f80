// The exact decimal text of extended values of up to 22 digits: a table of edges and a
// comparison with a slow binary reference over random values.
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

const whole_case whole_cases[] = {
    {extended_of(0.0), "0"}, {extended_of(-0.0), "-0"},
    {extended_of(1.0), "1"}, {extended_of(-7.0), "-7"},
    {value_of(~std::uint64_t{0}, 0), "18446744073709551615"},  // 2^64 − 1, all significand bits
    {extended_of(0x1p64), "18446744073709551616"},
    // 22!, the largest factorial written
    {extended_of(1124000727777607680000.0), "1124000727777607680000"},
    {value_of(9765624999999999999u, 10), "9999999999999999998976"},  // 22 digits, the most
    // fractions round to nearest, ties to even
    {extended_of(0.5), "0"}, {extended_of(1.5), "2"}, {extended_of(2.5), "2"},
    {extended_of(-2.5), "-2"}, {extended_of(0.75), "1"}, {extended_of(0.25), "0"},
    {value_of(~std::uint64_t{0}, -65), "0"},                        // 0.5 − 2^-65
    {value_of((integer_bit) - 1, -1), "4611686018427387904"},      // 2^62 − 0.5
    {extended_from({false, 0, 1}), "0"},                            // the smallest denormal
};

TEST(FormatWhole, Table) {
  for (const whole_case& c : whole_cases) {
    EXPECT_EQ(text_of(c.value), c.text) << "value " << double_of(c.value);
  }
}

TEST(FormatWhole, AgreesWithSlowReference) {
  std::mt19937_64 random(20260101);
  for (int i = 0; i < 2000; ++i) {
    // A whole number with 1 to 64 significant bits, shifted as far as it stays below 2^73 (and so
    // below 10^22).
    const int bits = 1 + static_cast<int>(random() % 64);
    const std::uint64_t significand = (random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
    const int exponent = static_cast<int>(random() % static_cast<unsigned>(74 - bits));
    ASSERT_EQ(text_of(value_of(significand, exponent)), reference_text(significand, exponent))
        << significand << " * 2^" << exponent;
  }
}

}  // namespace
