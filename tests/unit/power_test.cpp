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

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();
const std::string domain_report = "pow: DOMAIN error\r\n";

// What a row expects besides its result: nothing more, the domain report, or an overflow (the
// largest double with the true sign, and no report).
enum class power_kind : unsigned char { none, domain, overflow };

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
    // 2^1024 − 2^970 exactly, halfway between the largest double and 2^1024: rounds to 2^1024
    {38041474350049.758, 22.698738899866282, largest, overflow},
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

TEST(Power, ClassTable) {
  for (const power_case& c : class_cases) {
    double result = 0;
    // The device's bytes as written: GoogleTest's own capture reads them back in text mode on
    // Windows, where it would drop the report's carriage return.
    const std::string written = captured_error([&] { result = tarvex::pow(c.x, c.y); });
    SCOPED_TRACE(testing::Message() << std::hexfloat << "pow(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(result, c.result) << std::hexfloat << result;
    EXPECT_EQ(std::signbit(result), std::signbit(c.result)) << std::hexfloat << result;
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

// The power gives exactly this double.
testing::AssertionResult gives_exactly(const exact_power& p) {
  const double result = tarvex::pow(p.x, p.y);
  if (result == p.result) return testing::AssertionSuccess();
  return testing::AssertionFailure() << std::hexfloat << "pow(" << p.x << ", " << p.y
                                     << ") = " << result << ", not " << p.result;
}

TEST(Power, ExactPowersComeOutExact) {
  std::vector<exact_power> family;
  add_odd_powers(family);
  add_powers_of_two(family);
  ASSERT_GT(family.size(), 10000u);
  for (const exact_power& p : family) ASSERT_TRUE(gives_exactly(p));
}

// Bases in (1, 2), most just above 1, with exponents that bring the power near the ends of the
// double range: an error in log2 x comes out y times larger in t, so these see errors of log2
// that ordinary exponents hide. Written by tools/make_power_references.py from x ** y with 60
// decimal digits; each lies farther from a halfway point between doubles than the power's own
// error bound, so the power must give exactly this double.
const exact_power reference_powers[] = {
    {0x1.00a6c312141bbp+0, 0x1.cd791c0899f83p+14, 0x1.37cb01a108ae4p+108},
    {0x1.50d25461a1724p+0, 0x1.33b170c03cec4p+7, 0x1.dd4cf50198f4cp+60},
    {0x1.64a8f8639b7bap+0, -0x1.aacc4bdb839cbp+9, 0x1.8d79010687d9cp-409},
    {0x1.21b5cadbdb1d3p+0, 0x1.604d638b7234cp+11, 0x1.fd6bc37dd94e8p+502},
    {0x1.3e6a7f59a0da9p+0, 0x1.93e058e94af77p+9, 0x1.319c5dc392603p+254},
    {0x1.172912b7c9442p+0, -0x1.f975b45545165p+10, 0x1.4ac9d0517c937p-253},
    {0x1.109691bfc1f61p+0, -0x1.cdc334baff97fp+8, 0x1.20cee390ea707p-42},
    {0x1.0e7579a3f8860p+0, 0x1.b0f01446c6333p+12, 0x1.0d308435331c4p+549},
    {0x1.08d1a2b9ed3c4p+0, -0x1.ea719813e222bp+12, 0x1.7ce7272657b16p-384},
    {0x1.074309ed704d8p+0, 0x1.58c7b1930e391p+12, 0x1.8870a7f80dc9ep+222},
    {0x1.0654cda7c3307p+0, -0x1.bf57ac35a16e8p+10, 0x1.e86b730c4d997p-64},
    {0x1.03d2518d05349p+0, -0x1.f589f57737fedp+13, 0x1.e1126775cce0dp-344},
    {0x1.038c970855fb4p+0, -0x1.08332e306408fp+15, 0x1.2f0d788243d25p-672},
    {0x1.0196ceb9b4894p+0, -0x1.008b1f4dfcd08p+16, 0x1.981c7f8134e32p-587},
    {0x1.01ce343aabe50p+0, 0x1.2687d50c1d2c8p+15, 0x1.2f5dfd97400b6p+382},
    {0x1.00a4832946c43p+0, -0x1.f4b17b18a9681p+16, 0x1.4d995a7369ce7p-464},
    {0x1.00942a19ca2d9p+0, -0x1.1d5a8980c07f1p+17, 0x1.010bf7b29bee3p-476},
    {0x1.0068db93ffef6p+0, 0x1.3e787da8675a6p+15, 0x1.03d8b9ede8c8fp+94},
    {0x1.006e9a062726bp+0, 0x1.5242e9a207ee9p+16, 0x1.948bb1adafb53p+210},
    {0x1.003a22187280dp+0, 0x1.35068b7ca3f94p+18, 0x1.b8033f03350dcp+404},
    {0x1.002641aeeb605p+0, -0x1.1617dd497e808p+20, 0x1.fb8b26570a5dcp-960},
    {0x1.001970f392b0cp+0, -0x1.67b58473e1a3dp+19, 0x1.68b6cbd229cf7p-413},
    {0x1.001a69139f794p+0, -0x1.9e2bd74389218p+18, 0x1.638bce40f2f7bp-247},
    {0x1.00090a0cfb85fp+0, 0x1.3fb43b3515134p+21, 0x1.15b6a2f646a4fp+521},
    {0x1.000b73ea7df76p+0, 0x1.b4a3cbc7c9249p+19, 0x1.5a1c6c74d5bf0p+225},
    {0x1.000760ea3242ap+0, 0x1.67409582e3ebap+22, 0x1.01a0b0089f988p+956},
    {0x1.0004e8a4e0495p+0, -0x1.634df89c29ad9p+20, 0x1.ac4d75280f3f5p-158},
    {0x1.0002e593ad05cp+0, -0x1.0165f985922dfp+23, 0x1.1d18aeb6e5374p-538},
    {0x1.0003100fa5184p+0, -0x1.7dc13647813a9p+23, 0x1.868c993154a4bp-844},
    {0x1.0001528dbbbd8p+0, 0x1.0f7bb1b1f76c1p+24, 0x1.f3cf9e73685d2p+517},
    {0x1.000156f9accf1p+0, -0x1.91be810353f08p+23, 0x1.ae405778358a5p-389},
    {0x1.0000e0041f57fp+0, -0x1.b010b30403b6ap+24, 0x1.7515c099398cbp-546},
    {0x1.0000e181cb220p+0, 0x1.54ca95e7b16e1p+24, 0x1.10dfe7b35e511p+433},
    {0x1.00ff91d61a678p+0, -0x1.57058d2d3286ap+17, 0x1.c858df2444f66p-987},
    {0x1.00fed8b4beff4p+0, -0x1.3bdff4fe8c02bp+17, 0x1.5c4b1f211aec2p-906},
    {0x1.00db068356dc3p+0, 0x1.73800b9993a54p+17, 0x1.7d1757dfda182p+915},
    {0x1.00e8e95c6c6a6p+0, 0x1.5c338cd3dfc1cp+17, 0x1.60ff750408fd7p+912},
    {0x1.00f264a6cf0efp+0, 0x1.62e0fac2c000ap+17, 0x1.ae80971da83a3p+967},
    {0x1.00e578bf289e1p+0, 0x1.7841a1e113c54p+17, 0x1.5c8823d5ee95dp+971},
    {0x1.00fc1120a99bcp+0, -0x1.546c53a2e8363p+17, 0x1.9dc13640a05ffp-966},
    {0x1.00e516e3c93cfp+0, -0x1.7c4196fb0a798p+17, 0x1.d0c63b3b4bcb6p-981},
};

TEST(Power, BasesJustAboveOneMatchTheHighPrecisionReference) {
  for (const exact_power& p : reference_powers) EXPECT_TRUE(gives_exactly(p));
}

// Powers whose exact value lies next to a point where the rounding to 64 bits decides the
// rounding to double (half a 64-bit unit from a halfway point between two doubles), with
// exponents that leave exp2 its largest remainders: moving the extended value by a small part of
// its last unit, as a wrong coefficient of exp2's series does, moves such a power by one double.
// Written by tools/make_power_references.py from x ** y with 60 decimal digits; the first is
// 785.33 ** 25.75394559243.
struct near_halfway_power {
  double x;
  double y;
  double rounded_twice;  // the exact power rounded to 64 bits, then to 53: the power's result
  double rounded_once;   // rounded to 53 bits at once; where it differs, not the power's result
};

const near_halfway_power near_halfway_powers[] = {
    {0x1.88aa3d70a3d71p+9, 0x1.9c102940e7340p+4, 0x1.9a0f667c86829p+247, 0x1.9a0f667c86829p+247},
    {0x1.249ae9ab259bep+9, 0x1.a22560ec654cbp+5, 0x1.68141db40e0ebp+480, 0x1.68141db40e0ebp+480},
    {0x1.15ee4bccf2cf8p+6, 0x1.7b9ad547997cdp+4, 0x1.1f0f186b5cacep+145, 0x1.1f0f186b5cacfp+145},
    {0x1.e013e5001c8eap+0, 0x1.b2c66771a041bp+9, 0x1.ba97b137f3095p+788, 0x1.ba97b137f3095p+788},
    {0x1.da862826eb79ep+0, 0x1.bb8e741fc0630p+1, 0x1.0f965f3c0e1eep+3, 0x1.0f965f3c0e1efp+3},
    {0x1.8931b8b4baff4p+0, 0x1.1c00d59738c87p+10, 0x1.3bff06cb70099p+703, 0x1.3bff06cb70099p+703},
    {0x1.ed371ed8665a8p+0, -0x1.cb4a5c164b9f2p+8, 0x1.6464cee1a6b69p-435, 0x1.6464cee1a6b69p-435},
    {0x1.303d540cfc3cdp+7, 0x1.b1af6c4792630p+5, 0x1.f7bb429b27135p+392, 0x1.f7bb429b27135p+392},
    {0x1.2f7f37a22c837p+8, 0x1.461c9f1bc2d3bp+6, 0x1.2eb7c14d2e4b5p+672, 0x1.2eb7c14d2e4b5p+672},
    {0x1.592abb699fc2fp+0, -0x1.4edea9182f5a1p+9, 0x1.2ea789f473b56p-289, 0x1.2ea789f473b57p-289},
    {0x1.61b266c950a48p+0, -0x1.7557dcea679c6p+4, 0x1.15c565fc8776ap-11, 0x1.15c565fc87769p-11},
    {0x1.d0b5ed6828a7ap+0, 0x1.ed3c9ff9cf614p+9, 0x1.77c3400662f54p+848, 0x1.77c3400662f53p+848},
    {0x1.be8dea1a3b12ap+0, 0x1.ebd97b5cff5c7p+8, 0x1.bedc1a97d6a35p+394, 0x1.bedc1a97d6a35p+394},
    {0x1.ce8f468d62390p+0, -0x1.33081d37913a3p+9, 0x1.dd906e8ac4b82p-525, 0x1.dd906e8ac4b83p-525},
    {0x1.0828b816d4e0fp+7, 0x1.4aaffbcdc9cf4p+6, 0x1.5c7eced9f90b2p+582, 0x1.5c7eced9f90b3p+582},
    {0x1.0f3c5754d395fp+9, 0x1.5bf4a366f9e99p+4, 0x1.73ea0727f6a6bp+197, 0x1.73ea0727f6a6bp+197},
};

TEST(Power, NearHalfwayPowersAreTheExactPowerRoundedTwice) {
  for (const near_halfway_power& p : near_halfway_powers) {
    EXPECT_TRUE(gives_exactly({p.x, p.y, p.rounded_twice}))
        << std::hexfloat << "(the exact power rounded once: " << p.rounded_once << ")";
  }
}

TEST(Power, TenToTheWholePowersUpToTwentyTwo) {
  double exact = 1;
  for (int k = 0; k <= 22; ++k, exact *= 10) {
    EXPECT_EQ(tarvex::pow(10, k), exact) << "10^" << k;
    EXPECT_EQ(tarvex::pow(-10, k), k % 2 == 1 ? -exact : exact) << "(-10)^" << k;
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

// The power's extended value before its one rounding lies within 2^-63 relative of the true
// power (exp2's own rounding, 2^-64, and log2's error of 2^-80 relative magnified by |t| <= 1100),
// and the library's powl within one extended ulp, 2^-63. Where powl's value lies farther than
// the two together from every halfway point between doubles, both round to the same double.
constexpr long double tie_margin = 0x1p-63L + 0x1p-63L;

// GNU libc's powl is within one extended ulp where long double has 64 bits or more (where it is
// a double, as on armhf, powl is the double pow). Others are not known to be (mingw-w64's is off
// by a double where the high-precision reference agrees with the power), so with them the
// comparison allows one double everywhere; the reference tables above stay exact there too.
#if defined(__GLIBC__) && LDBL_MANT_DIG >= 64
constexpr bool library_within_one_extended_ulp = true;
#else
constexpr bool library_within_one_extended_ulp = false;
#endif

// Whether a positive extended value lies within tie_margin (relative) of a halfway point
// between the double it rounds to and a neighbour; the halfway points are exact in extended.
bool near_a_halfway_point(long double value) {
  const long double rounded = static_cast<double>(value);
  const long double above = (rounded + std::nextafter(static_cast<double>(rounded), inf)) / 2;
  const long double below = (rounded + std::nextafter(static_cast<double>(rounded), 0.0)) / 2;
  const long double margin = tie_margin * value;
  return std::abs(value - above) <= margin || std::abs(value - below) <= margin;
}

// Against the C library's extended powl: the same double away from halfway points, at most one
// double apart next to them (where the two extended values may round to either side).
testing::AssertionResult agrees_with_the_library(double x, double y) {
  const long double library = powl(x, y);
  const double expected = static_cast<double>(library);
  const double result = tarvex::pow(x, y);
  const bool either_side = !library_within_one_extended_ulp || near_a_halfway_point(library);
  if (doubles_apart(result, expected) <= (either_side ? 1 : 0)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << std::hexfloat << "pow(" << x << ", " << y << ") = "
                                     << result << ", powl " << library;
}

TEST(Power, AgreesWithTheLibraryOverRandomOperands) {
  std::mt19937_64 random(20260101);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200000; ++i) {
    const int binary_exponent = static_cast<int>(unit(random) * 2000) - 1000;
    const double x = std::ldexp(1 + unit(random), binary_exponent);
    const double y = (2 * unit(random) - 1) * 1100 / (std::abs(binary_exponent) + 1);
    const double expected = static_cast<double>(powl(x, y));
    if (std::isinf(expected) || expected == 0) continue;
    ASSERT_TRUE(agrees_with_the_library(x, y));
  }
}

// The same for bases just above 1 with exponents that take the power near the ends of the double
// range: here y magnifies every error of log2 x, from the series of the first table piece
// (x below 1 + 2^-8) most of all.
TEST(Power, AgreesWithTheLibraryForBasesJustAboveOne) {
  std::mt19937_64 random(20260202);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 100000; ++i) {
    const double x = 1 + std::ldexp(1 + unit(random), -9 - static_cast<int>(unit(random) * 20));
    const double y = (2 * unit(random) - 1) * 1000 / std::log2(x);
    ASSERT_TRUE(agrees_with_the_library(x, y));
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
    const long double got_exp2 = long_double_of(exp2_of({extended_of(f), extended_of(0)}));
    ASSERT_LE(std::abs(got_exp2 - expected_exp2), 2 * expected_exp2 * 0x1p-64L)
        << std::hexfloat << f;
  }
}

// log2 x where its series carries the most: at the top of the first table piece (r = x − 1 up to
// 2^-8) and just below 1, where log2 x is near 0. Written as high + low by
// tools/make_power_references.py from 60 decimal digits.
struct log2_reference {
  double x;
  extended_pair log2;
};

const log2_reference reference_log2[] = {
    {0x1.00c7f51a088d2p+0, {extended_constant(0x4802751212C7769F, -70), extended_constant(0x48721DD6D606E459, -135)}},
    {0x1.00e10aaab8f50p+0, {extended_constant(0xA20E1FA1E936A4E3, -71), -extended_constant(0x5790EF4B453F0753, -138)}},
    {0x1.00c198433f894p+0, {extended_constant(0x8B71791445FB7665, -71), -extended_constant(0xCB6519C1714BB8AD, -139)}},
    {0x1.00ed5df5f943fp+0, {extended_constant(0xAAEA2F7FEE1F43C3, -71), -extended_constant(0x961EBC33C8B977B1, -137)}},
    {0x1.00fbfbcd1df05p+0, {extended_constant(0x16AD6A052F617305, -68), -extended_constant(0xFA41ECD7F7E86DFB, -136)}},
    {0x1.00f857bbdaf2cp+0, {extended_constant(0xB2CD867AB0F07D43, -71), -extended_constant(0xDB08F4DAAC0515B7, -139)}},
    {0x1.00fa175aaf865p+0, {extended_constant(0xB40F31259B808BFD, -71), -extended_constant(0x2D6A199EC26EAD6F, -135)}},
    {0x1.00f95e795bc3fp+0, {extended_constant(0xB38A55DB585C73E3, -71), -extended_constant(0x5B063485F896D405, -137)}},
    {0x1.ff7b83b1edf60p-1, {-extended_constant(0xBF3BA185A538CF93, -73), -extended_constant(0x2B5F171EDBF5EF03, -139)}},
    {0x1.ff38ed0e6026ep-1, {-extended_constant(0x8FB5F054C673E3F3, -72), extended_constant(0xB7B927C14B6DE5A7, -142)}},
    {0x1.ff79bc4633bf6p-1, {-extended_constant(0xC1CD556375F0D641, -73), extended_constant(0xC6DD010238D0A1BB, -138)}},
    {0x1.ff0b64bc503c9p-1, {-extended_constant(0xB09C73B4425E6A55, -72), extended_constant(0xF69F0433B2494545, -140)}},
};

// log2 is kept to about 2^-80 relative (at most 2^-80.0 measured over 20,000 bases of the first
// piece); at the piece's top a wrong coefficient of its series, up to that of r^10, shows as an
// error of 2^-78.5 or more.
TEST(Power, Log2MatchesTheHighPrecisionReference) {
  for (const log2_reference& c : reference_log2) {
    const extended_pair got = log2_of(c.x);
    const extended error = extended_add(extended_subtract(got.high, c.log2.high),
                                        extended_subtract(got.low, c.log2.low));
    EXPECT_LE(std::abs(long_double_of(error)), 0x1p-79L * std::abs(long_double_of(c.log2.high)))
        << std::hexfloat << "log2 " << c.x << " = " << long_double_of(got.high) << " + "
        << long_double_of(got.low);
  }
}

}  // namespace
