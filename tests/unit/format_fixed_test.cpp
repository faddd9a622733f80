// Fixed notation: the worked examples and edges, and a comparison with a slow exact reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numeric/format_fixed.h"
#include "tests/reference/big_integer.h"

namespace {

std::string text_of(double value, unsigned decimals) {
  const fixed_text text = format_fixed(value, decimals);
  const text_view view = text.view();
  return std::string(view.bytes, view.size);
}

struct fixed_case {
  double value;
  unsigned decimals;
  std::string text;
};

const std::string largest_double_text = "1797693134862316" + std::string(293, '0');

const fixed_case fixed_cases[] = {
    // plain values
    {7, 2, "7.00"}, {-3, 2, "-3.00"}, {10, 2, "10.00"}, {-3.5, 2, "-3.50"}, {0.3, 2, "0.30"},
    {1.0 / 3, 2, "0.33"}, {2.0 / 3, 2, "0.67"}, {7, 0, "7"}, {123.456, 1, "123.5"},
    {16777216, 2, "16777216.00"}, {1e16, 2, "10000000000000000.00"},
    // exact halves round up, also at N = 0 and for negative values
    {0.125, 2, "0.13"}, {0.375, 2, "0.38"}, {0.625, 2, "0.63"}, {-0.125, 2, "-0.13"},
    {0.5, 0, "1"}, {1.5, 0, "2"}, {2.5, 0, "3"}, {-2.5, 0, "-3"}, {0.25, 1, "0.3"},
    {0.0625, 3, "0.063"}, {1.125, 2, "1.13"},
    // just below a half: up when the 16-digit form is a half, else down
    {0.045, 2, "0.05"}, {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {0.995, 2, "1.00"},
    {2.4999999999999996, 0, "3"},  // 2.49999999999999955..., 16 digits 2500000000000000
    {0.49999999999999994, 0, "0"},  // 0.499999999999999944..., 16 digits 4999999999999999
    {0.1249, 2, "0.12"}, {0.12499999999999999, 2, "0.13"},
    // an exact tie at the 17th digit rounds up: 100000000000.03125 and 10^15 + 0.5 are doubles
    {100000000000.03125, 4, "100000000000.0313"},
    {std::nextafter(100000000000.03125, 0.0), 4, "100000000000.0312"},
    {1e15 + 0.5, 4, "1000000000000001.0000"}, {1e15 + 0.375, 4, "1000000000000000.0000"},
    // the carry through nines into a new digit
    {99.995, 2, "100.00"}, {9.9999996, 2, "10.00"}, {9.9999996, 4, "10.0000"},
    {999.9999999999999, 2, "1000.00"}, {0.99999999999999994, 0, "1"}, {-99.995, 2, "-100.00"},
    {9.5, 0, "10"}, {0.0095, 2, "0.01"}, {0.00995, 2, "0.01"},
    // 1e24 is 999999999999999983222784: the 16-digit rounding carries through sixteen nines
    {1e24, 4, "1000000000000000000000000.0000"}, {-1e24, 2, "-1000000000000000000000000.00"},
    // small values: the carry into the extra place, nothing taken
    {0.005, 2, "0.01"}, {0.004, 2, "0.00"}, {0.001, 2, "0.00"}, {0.0001, 2, "0.00"},
    {0.05, 1, "0.1"}, {0.0123456, 4, "0.0123"}, {0.01235, 4, "0.0124"},
    // zeros without a sign, negative values that round to zero with one
    {0.0, 2, "0.00"}, {-0.0, 2, "0.00"}, {0.0, 4, "0.0000"}, {0.0, 0, "0"}, {-0.0, 0, "0"},
    {-0.001, 2, "-0.00"}, {-0.4, 0, "-0"}, {-1e-300, 4, "-0.0000"},
    // 16 significant digits at most, later places as 0
    {0x1p60, 4, "1152921504606847000.0000"},
    {100000002004087734272.0, 2, "100000002004087700000.00"},
    {3.4028234663852886e38, 2, "340282346638528900000000000000000000000.00"},
    {0x1p149, 2, "713623846352979900000000000000000000000000000.00"},
    {1e13 / 3, 4, "3333333333333.3330"}, {1e15 + 0.125, 4, "1000000000000000.0000"},
    // subnormals and the smallest values
    {-0x1p-1074, 2, "-0.00"}, {0x1.fffffffffffffp-1022, 4, "0.0000"},
    {0x1.fffffffffffffp-20, 4, "0.0000"},  // the longest exact fraction computed: 67 digits
    // Just above and below the half unit of the 4th decimal, and the smallest values at 4 decimals.
    {5e-5, 4, "0.0001"}, {4.9999999999999996e-05, 4, "0.0001"}, {-4.9999999999999996e-05, 4, "-0.0001"},
    {4.99999999999999e-05, 4, "0.0000"}, {9.9999999999999995e-07, 4, "0.0000"},
    {0x1p-1074, 4, "0.0000"}, {-0x1p-1074, 4, "-0.0000"}, {0x1p-1022, 2, "0.00"},
    // the largest double: 309 integer digits, 314 characters with 4 decimals
    {DBL_MAX, 4, largest_double_text + ".0000"},
    {-DBL_MAX, 0, std::string("-").append(largest_double_text)},
    // infinities whatever N is; a NaN after its sign bit
    {HUGE_VAL, 2, "1.#INF"}, {-HUGE_VAL, 2, "-1.#INF"}, {HUGE_VAL, 0, "1.#INF"},
    {HUGE_VAL, 4, "1.#INF"}, {std::nan(""), 2, "1.#NAN"}, {-std::nan(""), 4, "-1.#NAN"},
};

TEST(FormatFixed, Table) {
  for (const fixed_case& c : fixed_cases) {
    EXPECT_EQ(text_of(c.value, c.decimals), c.text)
        << "value " << std::hexfloat << c.value << " with " << c.decimals << " decimals";
  }
}

TEST(FormatFixed, RaisesNoFloatingPointException) {
  const std::uint64_t patterns[] = {
      0x0000000000000000u, 0x8000000000000000u, 0x0000000000000001u, 0x800FFFFFFFFFFFFFu,
      0x7FEFFFFFFFFFFFFFu, 0x7FF0000000000000u, 0xFFF0000000000000u, 0x7FF8000000000000u,
      0x7FF0000000000001u, 0xFFFFFFFFFFFFFFFFu, 0x3FF0000000000000u, 0x3FDFFFFFFFFFFFFFu,
  };
  for (const std::uint64_t bits : patterns) {
    // Where doubles travel through the x87 (FLT_EVAL_METHOD 2), the caller's own load of the
    // signalling NaN raises the invalid flag before the call; the program never makes a NaN.
    const bool signalling_nan = bits == 0x7FF0000000000001u;
    if (FLT_EVAL_METHOD != 0 && signalling_nan) continue;
    std::feclearexcept(FE_ALL_EXCEPT);
    for (unsigned decimals = 0; decimals <= max_fixed_decimals; ++decimals) {
      (void)format_fixed(std::bit_cast<double>(bits), decimals);
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << std::hex << bits;
  }
}

// ---- The reference ------------------------------------------------------------------------------
//
// The exact value as a positional decimal (integer digits, fraction digits), from a binary big
// integer (tests/reference): a double is mantissa times 2^p; for p below 0 that is mantissa times 5^-p written
// with -p fraction digits. The two roundings then work on the positional digits as written on
// paper: half up at the 16th significant digit, later digits set to 0, then half up at the
// N-th decimal.

using reference::big_integer;

struct positional {
  std::string whole;     // integer digits, at least one
  std::string fraction;  // fraction digits, possibly none
};

positional exact_positional(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction times 2^exponent
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int p = exponent - 53;
  big_integer x = reference::big_of(mantissa);
  if (p >= 0) {
    shift_left(x, static_cast<unsigned>(p));
    return {decimal_string(x), ""};
  }
  multiply_by_power_of_five(x, static_cast<unsigned>(-p));
  std::string digits = decimal_string(x);
  const auto places = static_cast<std::size_t>(-p);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  return {digits.substr(0, digits.size() - places), digits.substr(digits.size() - places)};
}

// Adds one unit at `position` of the digit string; a carry out of the first digit prepends a 1.
// Returns whether a digit was prepended.
bool add_unit(std::string& digits, std::size_t position) {
  for (std::size_t i = position + 1; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string reference_text(bool negative, const positional& exact, unsigned decimals) {
  if (exact.whole.find_first_not_of('0') == std::string::npos &&
      exact.fraction.find_first_not_of('0') == std::string::npos) {
    return decimals == 0 ? "0" : std::string("0.").append(decimals, '0');
  }
  std::size_t point = exact.whole.size();  // digits before the point
  std::string digits = exact.whole + exact.fraction;
  if (digits.size() < point + decimals + 1) digits.append(point + decimals + 1 - digits.size(), '0');

  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t sixteenth = first + 15;
  if (sixteenth + 1 < digits.size()) {
    const bool up = digits[sixteenth + 1] >= '5';
    for (std::size_t i = sixteenth + 1; i < digits.size(); ++i) digits[i] = '0';
    if (up && add_unit(digits, sixteenth)) ++point;
  }
  if (digits.size() < point + decimals + 1) digits.append(point + decimals + 1 - digits.size(), '0');

  // Half up at the N-th decimal: the digit after it decides; the extra 0 in front takes a carry.
  digits.insert(digits.begin(), '0');
  ++point;
  const bool up = digits[point + decimals] >= '5';
  digits.resize(point + decimals);
  if (up) add_unit(digits, point + decimals - 1);

  std::string whole = digits.substr(0, point);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string text = negative ? "-" : "";
  text += whole;
  if (decimals > 0) text.append(".").append(digits, point, decimals);
  return text;
}

std::string reference_text(double value, unsigned decimals) {
  return reference_text(std::signbit(value), exact_positional(std::fabs(value)), decimals);
}

TEST(FormatFixedReference, ExactExpansionMatchesTheCLibrary) {
  // The C library prints the exact expansion when asked for enough decimals (1074 suffice).
  std::mt19937_64 random(7);
  std::vector<char> printed(2000);
  for (int i = 0; i < 2000; ++i) {
    double value = 0;
    do value = std::fabs(std::bit_cast<double>(random())); while (!std::isfinite(value));
    std::snprintf(printed.data(), printed.size(), "%.1074f", value);
    const positional exact = exact_positional(value);
    std::string fraction = exact.fraction;
    fraction.resize(1074, '0');  // the expansion has at most 1074 decimals; beyond are zeros
    ASSERT_EQ(std::string(printed.data()), exact.whole + "." + fraction) << std::hexfloat << value;
  }
}

TEST(FormatFixedReference, AgreesWithTheTable) {
  for (const fixed_case& c : fixed_cases) {
    if (!std::isfinite(c.value)) continue;
    EXPECT_EQ(reference_text(c.value, c.decimals), c.text) << std::hexfloat << c.value;
  }
}

// ---- Random values of every kind ----------------------------------------------------------------

double random_value(std::mt19937_64& random) {
  switch (random() % 6) {
    case 0: {  // any finite bit pattern: every magnitude, subnormals included
      double value = 0;
      do value = std::bit_cast<double>(random()); while (!std::isfinite(value));
      return value;
    }
    case 1:  // magnitudes where N from 0 to 4 shows digits, and a little below
      return std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53,
                        static_cast<int>(random() % 120) - 30) * (random() % 2 ? -1 : 1);
    case 2: {  // exact binary fractions: many exact ties at a decimal place
      const double whole = static_cast<double>(random() % 2000000);
      return std::ldexp(whole, -static_cast<int>(random() % 40)) * (random() % 2 ? -1 : 1);
    }
    case 3:
    case 4: {  // decimal texts ending in 5 or 9s: near ties and carries, at either side of them
      std::string text = std::to_string(random() % 1000000000000000000u);
      text.resize(1 + random() % text.size());
      text += random() % 2 ? "5" : "9999999";
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 50) - 30);
      const double value = std::strtod(text.c_str(), nullptr);
      const int step = static_cast<int>(random() % 3) - 1;
      return step == 0 ? value : std::nextafter(value, step * HUGE_VAL);
    }
    default: {  // a few steps from the extremes and the border of the subnormals
      const std::uint64_t borders[] = {0x7FEFFFFFFFFFFFFFu - 100, 0x0010000000000000u - 50,
                                       0x0000000000000000u};
      return std::bit_cast<double>(borders[random() % 3] + random() % 100) *
             (random() % 2 ? -1 : 1);
    }
  }
}

TEST(FormatFixed, AgreesWithTheExactReference) {
  std::mt19937_64 random(20260101);
  constexpr int values = 20000;
  long comparisons = 0;
  for (int i = 0; i < values; ++i) {
    const double value = random_value(random);
    const positional exact = exact_positional(std::fabs(value));
    for (unsigned decimals = 0; decimals <= max_fixed_decimals; ++decimals) {
      ++comparisons;
      ASSERT_EQ(text_of(value, decimals), reference_text(std::signbit(value), exact, decimals))
          << "value " << std::hexfloat << value << " with " << decimals << " decimals";
    }
  }
  std::printf("compared %ld texts of %d values\n", comparisons, values);
}

}  // namespace
