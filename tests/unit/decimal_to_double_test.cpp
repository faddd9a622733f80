// The rounding of digits × 10^scale on the inputs that an operand text never produces: leading
// zeros, bytes that are not digits, more digits than the capacity, scales at the int64 ends.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "numeric/decimal_to_double.h"

namespace {

constexpr double infinity = __builtin_inf();
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();

struct rounding_case {
  std::string digits;
  std::int64_t scale;
  double expected;
};

const rounding_case edge_cases[] = {
    {"", 0, 0.0},
    {"000", 5, 0.0},
    {"00025", -1, 2.5},           // leading zeros do not count towards the order
    {"0001", 308, 1e308},         // nor towards the overflow
    {"1x5", 0, 105.0},            // a byte that is not a digit counts as 0
    {"1" + std::string(40, '0'), 0, 1e40},             // past the capacity: read as zeros
    {"1" + std::string(40, '0') + "9", -41, 1.0},      // ... even where they are not
    {"7", most, infinity},
    {"7", least, 0.0},
    {"1", 308, 1e308},
    {"1", 309, infinity},
    {"1", -325, 0.0},
    {"3", -324, 0x1p-1074},
};

TEST(DecimalToDouble, InputsOutsideTheOperandRules) {
  for (const rounding_case& c : edge_cases) {
    const double got = decimal_to_double(c.digits.data(), static_cast<int>(c.digits.size()), c.scale);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected))
        << "digits " << c.digits << " scale " << c.scale << " got " << std::hexfloat << got;
  }
  EXPECT_EQ(decimal_to_double(nullptr, 3, 0), 0.0);
  EXPECT_EQ(decimal_to_double("5", -1, 0), 0.0);
}

}  // namespace
