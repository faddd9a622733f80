// The power function: its class table, exact powers, and agreement with the C library's powl.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numeric/power.h"
#include "error_stream_capture.h"
#include "numeric/extended_log2_exp2.h"

namespace {

using tarvex::power_kind;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();
const std::string domain_report = "pow: DOMAIN error\r\n";

struct power_case {
  double x;
  double y;
  double result;
  power_kind kind;
};

constexpr power_kind none = power_kind::none;
constexpr power_kind domain = power_kind::domain;
constexpr power_kind overflow = power_kind::overflow;

const power_case class_cases[] = {
    // ordinary positive base, ordinary exponent
    {2, 10, 1024, none},
    {2, -1, 0.5, none},
    {2, 0.5, 0x1.6a09e667f3bcdp+0, none},
    {3, 20, 3486784401, none},
    {10, 400, largest, overflow},
    {10, -400, 0, none},
    {2, 1023.99999, 0x1.ffff176b512b4p+1023, none},
    {2, 0x1.fffffffffffffp+9, 0x1.ffffffffffd3ap+1023, none},  // just below 2^1024
    {largest, 1, largest, none},
    {2, 1024, largest, overflow},
    {1, 1e300, 1, none},
    {1e300, 1e300, largest, overflow},  // t about 1e303: decided before any scaling
    {0.5, 1e300, 0, none},
    {largest, -largest, 0, none},
    {smallest_subnormal, 1, smallest_subnormal, none},
    {smallest_subnormal, -1, largest, overflow},
    // ordinary negative base, whole exponent below 2^64
    {-2, 3, -8, none},
    {-2, 2, 4, none},
    {-2, -1, -0.5, none},
    {-10, 401, -largest, overflow},
    {-10, 400, largest, overflow},
    {-2, 16385, -largest, overflow},
    {-2, -1073, -0x1p-1073, none},
    {-1, 0x1p53 - 1, -1, none},
    {-1, 0x1p52 + 1, -1, none},
    {-1, 0x1p53 + 2, 1, none},
    {-1, 0x1p64 - 0x1p11, 1, none},  // the largest double below 2^64
    {-1, -(0x1p64 - 0x1p11), 1, none},
    // ordinary negative base, exponent not whole or of 2^64 or more
    {-8, 0.5, 0, domain},
    {-2, 0x1p51 + 0.5, 0, domain},
    {-2, -0.1, 0, domain},
    {-1, 1e20, 0, domain},
    {-1, 0x1p64, 0, domain},
    {-1, -0x1p64, 0, domain},
    {-1, largest, 0, domain},
    // ordinary base, zero exponent
    {5, 0, 1, none},
    {-2, 0, 1, none},
    {5, -0.0, 1, none},
    {smallest_subnormal, 0, 1, none},
    // ordinary positive base, infinite exponent: the limit of the finite powers
    {2, inf, largest, overflow},
    {1, inf, 1, none},
    {0.5, inf, 0, none},
    {2, -inf, 0, none},
    {1, -inf, 1, none},
    {0.5, -inf, largest, overflow},
    // ordinary negative base, infinite exponent
    {-2, inf, 0, domain},
    {-0.5, -inf, 0, domain},
    // zero base
    {0, 5, 0, none},
    {-0.0, 5, 0, none},
    {0, smallest_subnormal, 0, none},
    {0, inf, 0, none},
    {0, -1, 0, domain},
    {-0.0, -inf, 0, domain},
    {0, 0, 0, domain},
    {-0.0, -0.0, 0, domain},
    // infinite base
    {inf, 2, largest, overflow},
    {inf, inf, largest, overflow},
    {inf, -1, 0, none},
    {inf, -inf, 0, none},
    {inf, 0, 0, domain},
    {-inf, 2, 0, domain},
    {-inf, 0, 0, domain},
    {-inf, inf, 0, domain},
    {-inf, -1, 0, domain},
};

const char* kind_name(power_kind kind) {
  switch (kind) {
    case power_kind::none: return "none";
    case power_kind::domain: return "domain";
    case power_kind::overflow: return "overflow";
  }
  return "?";
}

TEST(Power, ClassTable) {
  for (const power_case& c : class_cases) {
    tarvex::power_outcome outcome{};
    // The device's bytes as written: GoogleTest's own capture reads them back in text mode on
    // Windows, where it would drop the report's carriage return.
    const std::string written = captured_error([&] { outcome = tarvex::pow(c.x, c.y); });
    SCOPED_TRACE(testing::Message() << std::hexfloat << "pow(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(outcome.result, c.result) << std::hexfloat << outcome.result;
    EXPECT_STREQ(kind_name(outcome.kind), kind_name(c.kind));
    EXPECT_EQ(written, c.kind == domain ? domain_report : "");
  }
}

// The family of powers that a double holds exactly; each one must come out exact.
struct exact_power {
  double x;
  double y;
  double result;
};

// base = odd · 2^e and result = odd^k · 2^(e·k), kept where both are doubles exactly, together
// with the negative base (-base)^k. With odd = 5 and e = 1 this holds 10^k up to 10^22.
void add_odd_powers(std::vector<exact_power>& family) {
  const int binary_exponents[] = {-500, -300, -150, -100, -60, -30, -10, -4, -3, -2, -1, 0,
                                  1,    2,    3,    4,    10,  30,  60,  100, 150, 300, 500};
  for (std::uint64_t odd = 3; odd < 100; odd += 2) {
    for (const int e : binary_exponents) {
      const double base = std::ldexp(static_cast<double>(odd), e);
      std::uint64_t odd_power = 1;
      for (int k = 1; odd_power <= (std::uint64_t{1} << 53) / odd; ++k) {
        odd_power *= odd;
        const int scale = e * k;
        const double result = std::ldexp(static_cast<double>(odd_power), scale);
        if (std::isinf(result) || std::ldexp(result, -scale) != static_cast<double>(odd_power)) {
          continue;  // beyond the range, or subnormal with bits lost
        }
        family.push_back({base, static_cast<double>(k), result});
        family.push_back({-base, static_cast<double>(k), k % 2 == 1 ? -result : result});
      }
    }
  }
}

// Every power of two over the whole range, subnormal results included, reached from bases
// 2^j with whole exponents, from 1/2, and from 4 with half-whole exponents.
void add_powers_of_two(std::vector<exact_power>& family) {
  for (int k = -1074; k <= 1023; ++k) {
    const double result = std::ldexp(1.0, k);
    family.push_back({2, static_cast<double>(k), result});
    family.push_back({0.5, static_cast<double>(-k), result});
    family.push_back({4, k / 2.0, result});
    family.push_back({-2, static_cast<double>(k), k % 2 != 0 ? -result : result});
    for (int j = 3; j <= 10; ++j) {
      if (k % j != 0) continue;
      family.push_back({std::ldexp(1.0, j), static_cast<double>(k / j), result});
      family.push_back({std::ldexp(1.0, -j), static_cast<double>(-k / j), result});
    }
  }
}

TEST(Power, ExactPowersComeOutExact) {
  std::vector<exact_power> family;
  add_odd_powers(family);
  add_powers_of_two(family);
  ASSERT_GT(family.size(), 10000u);
  for (const exact_power& p : family) {
    const tarvex::power_outcome outcome = tarvex::pow(p.x, p.y);
    ASSERT_EQ(outcome.result, p.result)
        << std::hexfloat << "pow(" << p.x << ", " << p.y << ") = " << outcome.result;
    ASSERT_EQ(outcome.kind, power_kind::none);
  }
}

TEST(Power, TenToTheWholePowersUpToTwentyTwo) {
  double exact = 1;
  for (int k = 0; k <= 22; ++k, exact *= 10) {
    EXPECT_EQ(tarvex::pow(10, k).result, exact) << "10^" << k;
    EXPECT_EQ(tarvex::pow(-10, k).result, k % 2 == 1 ? -exact : exact) << "(-10)^" << k;
  }
}

// The run traps invalid operation, division by zero and overflow: the power function must raise
// none of them, whatever its operands (its own range errors are decided by tests on the values).
TEST(Power, RaisesNoTrappedException) {
  constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  const double operands[] = {0,     -0.0,        smallest_subnormal, -smallest_subnormal,
                             0.5,   -0.5,        1,                  -1,
                             2,     -2,          3,                  -10,
                             1e300, -1e300,      largest,            -largest,
                             inf,   -inf,        0x1p63,             -0x1p64};
  testing::internal::CaptureStderr();
  for (const double x : operands) {
    for (const double y : operands) {
      std::feclearexcept(FE_ALL_EXCEPT);
      tarvex::pow(x, y);
      EXPECT_EQ(std::fetestexcept(trapped), 0) << std::hexfloat << "pow(" << x << ", " << y << ")";
    }
  }
  testing::internal::GetCapturedStderr();
}

// Distance in doubles between two finite values of the same sign.
std::int64_t doubles_apart(double a, double b) {
  std::int64_t steps = 0;
  while (a != b && steps < 4) {
    a = std::nextafter(a, b);
    ++steps;
  }
  return steps;
}

// Against the C library's extended powl, rounded to double: at most one double apart (the two
// differ only where the extended value lies near a half-way point between doubles).
TEST(Power, AgreesWithTheLibraryOverRandomOperands) {
  std::mt19937_64 random(20260101);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200000; ++i) {
    const int binary_exponent = static_cast<int>(unit(random) * 2000) - 1000;
    const double x = std::ldexp(1 + unit(random), binary_exponent);
    const double y = (2 * unit(random) - 1) * 1100 / (std::abs(binary_exponent) + 1);
    const double expected = static_cast<double>(powl(x, y));
    if (std::isinf(expected) || expected == 0) continue;
    const double result = tarvex::pow(x, y).result;
    ASSERT_LE(doubles_apart(result, expected), 1)
        << std::hexfloat << "pow(" << x << ", " << y << ") = " << result << ", powl " << expected;
  }
}

// An extended value as this platform's long double (exact where that has 64 bits or more).
long double long_double_of(extended value) {
  const extended_fields fields = fields_of(value);
  const long double magnitude =
      std::ldexp(static_cast<long double>(fields.significand), lowest_bit_exponent(fields));
  return fields.negative ? -magnitude : magnitude;
}

// log2 and exp2 alone, against the library's extended log2l and exp2l: within two extended ulps.
// Where long double is narrower than the format, the library is no reference.
TEST(Power, Log2AndExp2AgreeWithTheLibrary) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double has only " << LDBL_MANT_DIG << " bits";
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 100000; ++i) {
    const double x = std::ldexp(1 + unit(random), static_cast<int>(unit(random) * 2098) - 1074);
    const extended_pair log2_x = log2_of(x);
    const long double expected_log2 = log2l(x);
    ASSERT_LE(std::abs(long_double_of(log2_x.high) + long_double_of(log2_x.low) - expected_log2),
              2 * std::abs(expected_log2) * 0x1p-64L)
        << std::hexfloat << x;

    const double f = unit(random) - 0.5;
    const long double expected_exp2 = exp2l(f);
    ASSERT_LE(std::abs(long_double_of(exp2_of({f, 0})) - expected_exp2), 2 * expected_exp2 * 0x1p-64L)
        << std::hexfloat << f;
  }
}

}  // namespace
