// The decimal conversion: its grammar, its 25-digit rule, its exponent saturation, its range,
// and its one rounding against outside data.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "numeric/parse_operand.h"
#include "outside_data.h"

namespace {

constexpr double infinity = __builtin_inf();

struct operand_case {
  const char* text;
  double expected;
};

// Compares bit patterns, so that +0 and −0 and every last bit count.
void expect_converts(const char* text, double expected) {
  const double got = parse_operand(text);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
      << "text: \"" << std::string(text).substr(0, 60) << "\" got " << got << " (" << std::hexfloat << got
      << ") expected " << expected << std::defaultfloat;
}

const operand_case grammar_cases[] = {
    {"0", 0.0}, {"7", 7.0}, {"3.5", 3.5}, {"-7", -7.0}, {"+7", 7.0},
    {"5.", 5.0}, {".5", 0.5}, {"-.5", -0.5}, {"00012.2500", 12.25},
    // exponent letters, signs and missing exponent digits
    {"2d3", 2000.0}, {"2D-1", 0.2}, {"2e3", 2000.0}, {"2E+3", 2000.0}, {"25e-1", 2.5},
    {"1e", 1.0}, {"1e+", 1.0}, {"1e-", 1.0}, {"1d", 1.0}, {"1ex", 1.0}, {"3e2.5", 300.0},
    {".5e1", 5.0}, {"5.e1", 50.0},
    // white space: the six bytes, in any mix
    {"  \t-3", -3.0}, {"\n\v\f\r 4", 4.0}, {"\x01" "4", 0.0}, {"\xA0" "4", 0.0},
    // no number
    {"", 0.0}, {".", 0.0}, {"-", 0.0}, {"+", 0.0}, {"-.", 0.0}, {"+-1", 0.0}, {"- 1", 0.0},
    {"e5", 0.0}, {"d5", 0.0}, {"inf", 0.0}, {"nan", 0.0}, {"abc", 0.0}, {"..5", 0.0},
    // whatever follows the number is ignored
    {"12abc", 12.0}, {"1,5", 1.0}, {"0x1A", 0.0}, {"0x10", 0.0}, {"1.2.3", 1.2}, {"4 5", 4.0},
    // every zero text is +0
    {"-0", 0.0}, {"-0.0", 0.0}, {"0e7", 0.0}, {"-0e-7", 0.0}, {"-000.000e99999", 0.0},
    // the range of the double
    {"1e400", infinity}, {"-1e400", -infinity}, {"1e99999", infinity}, {"1e-400", 0.0},
    {"1e-99999", 0.0}, {"1.7976931348623157e308", DBL_MAX}, {"1.7976931348623158e308", DBL_MAX},
    {"1.7976931348623159e308", infinity}, {"-1.7976931348623159e308", -infinity},
    {"4.9406564584124654e-324", 0x1p-1074}, {"2.4703282292062328e-324", 0x1p-1074},
    {"2.4703282292062327e-324", 0.0}, {"1e-310", 1e-310}, {"2.2250738585072014e-308", DBL_MIN},
    // the last decimal orders that the rounding decides, on both ends of the range
    {"3e-324", 0x1p-1074}, {"9e-325", 0.0}, {"1e308", 1e308}, {"1e309", infinity},
    // a text that becomes the largest single and one just past it
    {"3.4028235e38", 3.4028235e38}, {"3.4028236e38", 3.4028236e38},
};

TEST(ParseOperand, Grammar) {
  for (const operand_case& c : grammar_cases) expect_converts(c.text, c.expected);
}

// Only a zero text drops its sign: a negative value too small for a double keeps it, as −0.
TEST(ParseOperand, NegativeValueThatVanishesIsZero) {
  expect_converts("-1e-400", -0.0);
  expect_converts("-1e-99999", -0.0);
}

// What fast_float reports decides the range, not what it stored: Debian 12's version stores an
// infinity or 0 and reports success, later ones report out of range and may store anything, or
// nothing (the value as it was before). The points are those of "1.7976931348623159e308",
// "1e309" and "2.4703282292062327e-324".
struct reading_case {
  bool out_of_range;
  double stored;
  std::int64_t point;
  double expected;
};

const reading_case reading_cases[] = {
    {false, DBL_MAX, 309, DBL_MAX}, {false, 0x1p-1074, -323, 0x1p-1074},
    {false, infinity, 309, infinity}, {false, 0.0, -323, 0.0},  // Debian 12's fast_float
    {true, 0.0, 309, infinity}, {true, 0.0, 310, infinity}, {true, infinity, 309, infinity},
    {true, 0x1p-1074, -323, 0.0}, {true, 0.0, -323, 0.0},
};

TEST(ParseOperand, RangeDecidedByTheReadersReport) {
  for (const reading_case& c : reading_cases) {
    const double got = magnitude_of_reading(c.out_of_range, c.stored, c.point);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected))
        << "out of range " << c.out_of_range << ", stored " << c.stored << ", point " << c.point;
  }
}

// The first 25 significant digits count: the 25th rounds the 24th half up, the rest only
// count as places before the point.
const operand_case digit_limit_cases[] = {
    // 24 digits are read exactly
    {"123456789012345678901234", 123456789012345678901234.0},
    // a 25th digit below 5 is dropped, from 5 on it rounds the 24th up
    {"1234567890123456789012344", 1234567890123456789012340.0},
    {"1234567890123456789012345", 1234567890123456789012350.0},
    {"1234567890123456789012345999", 1234567890123456789012350000.0},
    // the digits after the 25th are ignored even when they would round
    {"1234567890123456789012344999", 1234567890123456789012340000.0},
    // a 24th digit 9 that rounds up carries as ten units of its place
    {"9999999999999999999999995", 1e25}, {"999999999999999999999999.5", 1e24},
    {"0.9999999999999999999999995", 1.0},
    // leading zeros are not significant, on either side of the point
    {"0000000000000000000000000000001", 1.0},
    {"0.0000000000000000000000000000001234567890123456789012345", 1.23456789012345678901235e-31},
    // ignored digits after the point change nothing
    {"1.000000000000000000000000000000000000009", 1.0},
    // next to a halfway point between doubles: 2^53 + 1 is a tie, which a 24th digit breaks,
    // while a 25th digit is cut away and leaves the tie (to even)
    {"9007199254740993", 9007199254740992.0},
    {"9007199254740993.00000001", 9007199254740994.0},
    {"9007199254740993.000000001", 9007199254740992.0},
    // a 25th digit of exactly 5 rounds the 24th up, off the tie
    {"9007199254740993.000000005", 9007199254740994.0},
};

TEST(ParseOperand, TwentyFiveDigitRule) {
  for (const operand_case& c : digit_limit_cases) expect_converts(c.text, c.expected);
}

// The exponent saturates: once it has grown past 1638, another digit makes it 16383.
const operand_case exponent_cases[] = {
    {"1e16389", infinity}, {"1e-16389", 0.0}, {"1e99999999999999999999999999", infinity},
    {"1e-99999999999999999999999999", 0.0},
    // 1639 then another digit saturates to 16383, so the mantissa's scale decides
    {"0.1e0000000000000000000000000000308", 1e307},
};

TEST(ParseOperand, ExponentSaturation) {
  for (const operand_case& c : exponent_cases) expect_converts(c.text, c.expected);
  // With 16386 places before the point, exponent −16389 is read as it stands but −16390
  // saturates to −16383: the first gives 1e−3, the second 1e3.
  const std::string places = "1" + std::string(16386, '0');
  expect_converts((places + "e-16389").c_str(), 1e-3);
  expect_converts((places + "e-16390").c_str(), 1e3);
}

TEST(ParseOperand, LongTexts) {
  // 100,000 digits before the point: 1 then zeros is 10^99999.
  const std::string huge = "1" + std::string(99999, '0');
  expect_converts(huge.c_str(), infinity);
  expect_converts((huge.substr(0, 16384) + "e-16383").c_str(), 1.0);
  // 100,000 zeros on either side of the point.
  expect_converts(("0." + std::string(100000, '0') + "5").c_str(), 0.0);
  expect_converts((std::string(100000, '0') + "1.5").c_str(), 1.5);
  expect_converts(("0." + std::string(16000, '0') + "25e16001").c_str(), 2.5);
  const std::string many_digits = "3." + std::string(100000, '3');
  expect_converts(many_digits.c_str(), 3.333333333333333333333333);

}

// Each line of the outside data: "hhhh ssssssss dddddddddddddddd text", with the double's bits
// in columns 14 to 29 and the text from column 31.
// The cases where a conversion that rounds twice, or guesses without checking, goes wrong:
// values on and one unit beside the halfway points between doubles (ties go to the even
// significand), the subnormal boundary, the neighbours of the smallest normal double, the
// largest double and the threshold 2^1024 − 2^970 of the overflow, and 24 nines.
const operand_case hard_rounding_cases[] = {
    {"18014398509481986", 0x1.0000000000000p+54},
    {"18014398509481985", 0x1.0000000000000p+54},
    {"18014398509481987", 0x1.0000000000001p+54},
    {"36028797018963966", 0x1.0000000000000p+55},
    {"36028797018963965", 0x1.fffffffffffffp+54},
    {"36028797018963967", 0x1.0000000000000p+55},
    {"144115188075855920", 0x1.0000000000002p+57},
    {"144115188075855919", 0x1.0000000000001p+57},
    {"144115188075855921", 0x1.0000000000002p+57},
    {"18446744073760118784", 0x1.000000000303ap+64},
    {"18446744073760118783", 0x1.0000000003039p+64},
    {"18446744073760118785", 0x1.000000000303ap+64},
    {"9444732965739287805952", 0x1.ffffffffffffep+72},
    {"9444732965739287805951", 0x1.ffffffffffffdp+72},
    {"9444732965739287805953", 0x1.ffffffffffffep+72},
    {"151115727451828898496512", 0x1.0000000000008p+77},
    {"151115727451828898496511", 0x1.0000000000007p+77},
    {"151115727451828898496513", 0x1.0000000000008p+77},
    {"906694364710972082356224", 0x1.8000000000002p+79},
    {"906694364710972082356223", 0x1.8000000000001p+79},
    {"906694364710972082356225", 0x1.8000000000002p+79},
    {"2.47032822920623272088284e-324", 0x0.0p+0},
    {"2.47032822920623272088285e-324", 0x0.0000000000001p-1022},
    {"4.9406564584124654e-324", 0x0.0000000000001p-1022},
    {"2.22507385850720088902458e-308", 0x0.fffffffffffffp-1022},
    {"2.22507385850720088902459e-308", 0x0.fffffffffffffp-1022},
    {"2.22507385850720138309023e-308", 0x1.0000000000000p-1022},
    {"2.22507385850720138309024e-308", 0x1.0000000000000p-1022},
    {"2.22507385850720187715587e-308", 0x1.0000000000001p-1022},
    {"2.22507385850720187715588e-308", 0x1.0000000000001p-1022},
    {"2.22507385850720113605740e-308", 0x0.fffffffffffffp-1022},
    {"2.22507385850720113605741e-308", 0x1.0000000000000p-1022},
    {"2.22507385850720163012305e-308", 0x1.0000000000000p-1022},
    {"2.22507385850720163012306e-308", 0x1.0000000000001p-1022},
    {"1.7976931348623157e308", 0x1.fffffffffffffp+1023},
    {"1.7976931348623158e308", 0x1.fffffffffffffp+1023},
    {"1.7976931348623159e308", infinity},
    {"1.79769313486231580793728e308", 0x1.fffffffffffffp+1023},
    {"1.79769313486231580793729e308", infinity},
    {"1.79769313486231560835325e308", 0x1.ffffffffffffep+1023},
    {"1.79769313486231560835326e308", 0x1.fffffffffffffp+1023},
    {"999999999999999999999999", 0x1.a784379d99db4p+79},
    {"999999999999999999999999e-348", 0x0.0p+0},
    {"999999999999999999999999e-347", 0x0.0000000000002p-1022},
    {"999999999999999999999999e-300", 0x1.1ba03f5b21000p-917},
    {"999999999999999999999999e284", 0x1.1ccf385ebc8a0p+1023},
    {"999999999999999999999999e285", infinity},
    // A few digits times an exact power of ten: a product that, formed at the x87's 64 bits,
    // lands on a half-way point between two doubles and would be rounded a second time.
    {"10375e22", 0x1.5747ab143e353p+86},
    {"14201e22", 0x1.d5df261a59d63p+86},
    {"43683e21", 0x1.2111e16678569p+85},
    {"193839e20", 0x1.008b353168043p+84},
    {"969195e19", 0x1.008b353168043p+83},
};

TEST(ParseOperand, HardRoundingCases) {
  for (const operand_case& c : hard_rounding_cases) expect_converts(c.text, c.expected);
}

// Every power of ten from the first that rounds to 0 up to the largest finite one, against the
// C library's conversion of the same text.
TEST(ParseOperand, PowersOfTen) {
  for (int exponent = -343; exponent <= 308; ++exponent) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", exponent);
    expect_converts(text, std::strtod(text, nullptr));
  }
}

struct data_line {
  std::uint64_t bits;
  std::string text;
};

int significant_digits(const std::string& text) {
  int count = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
  }
  return count;
}

TEST(ParseOperand, OutsideDataRoundsOnce) {
  const std::string folder = outside_data_folder("parse-number-fxx");
  const char* files[] = {"exhaustive-float16.txt", "freetype-2-7.txt", "google-wuffs.txt",
                         "lemire-fast-float.txt", "more-test-cases.txt", "tencent-rapidjson.txt"};
  long compared = 0;
  long mismatched = 0;
  bool any_file = false;
  for (const char* name : files) {
    std::ifstream in(folder + "/" + name);
    if (!in) continue;
    any_file = true;
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() < 32) continue;
      const data_line entry{std::stoull(line.substr(14, 16), nullptr, 16), line.substr(31)};
      // Texts with more than 24 significant digits are cut by the 25-digit rule.
      if (significant_digits(entry.text) > 24) continue;
      ++compared;
      const std::uint64_t got = std::bit_cast<std::uint64_t>(parse_operand(entry.text.c_str()));
      if (got != entry.bits && ++mismatched <= 20) {
        ADD_FAILURE() << name << ": \"" << entry.text << "\" gave " << std::hex << got
                      << " expected " << entry.bits << std::dec;
      }
    }
  }
  LEAVE_TEST_WITHOUT_OUTSIDE_DATA(any_file, folder);
  EXPECT_EQ(mismatched, 0);
  EXPECT_GT(compared, 50000);
  std::printf("compared %ld lines of outside data\n", compared);
}

}  // namespace
