// Fuzzes parse_operand against a slow reference: the decimal value that the rules give, read
// here on its own, and an exact check that the result is the double nearest to it.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/fp_environment.h"
#include "numeric/parse_operand.h"
#include "tests/reference/big_integer.h"

namespace {

using reference::big_integer;
using reference::big_of;

// The value of an operand text as the rules read it: digits × 10^scale with its sign.
struct decimal_value {
  bool negative;
  big_integer digits;  // zero: the text's value is 0
  long scale;
};

bool is_white_space(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Read straight from the rules: every mantissa digit with its place, then the first 24
// significant ones, the 25th rounding the 24th half up.
decimal_value reference_value(const std::string& text) {
  decimal_value value{false, {}, 0};
  std::size_t i = 0;
  while (i < text.size() && is_white_space(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) value.negative = text[i++] == '-';

  std::string mantissa;  // every digit, without the point
  long before_point = -1;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '.' && before_point < 0) {
      before_point = static_cast<long>(mantissa.size());
    } else if (is_digit(c)) {
      mantissa += static_cast<char>(c);
    } else {
      break;
    }
  }
  if (mantissa.empty()) return value;
  if (before_point < 0) before_point = static_cast<long>(mantissa.size());

  long exponent = 0;
  if (i < text.size() && std::strchr("EeDd", text[i]) != nullptr) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent_negative = text[j++] == '-';
    for (; j < text.size() && is_digit(static_cast<unsigned char>(text[j])); ++j) {
      exponent = exponent > 1638 ? 16383 : exponent * 10 + (text[j] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }

  const std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return value;  // every digit 0
  const std::size_t significant = mantissa.size() - first;
  const std::size_t kept = significant < 24 ? significant : 24;
  for (std::size_t k = 0; k < kept; ++k) {
    multiply(value.digits, 10);
    add(value.digits, static_cast<std::uint32_t>(mantissa[first + k] - '0'));
  }
  if (significant >= 25 && mantissa[first + 24] >= '5') add(value.digits, 1);
  // The last kept digit stands at place before_point - 1 - its index in the mantissa.
  value.scale = before_point - static_cast<long>(first + kept) + exponent;
  return value;
}

[[noreturn]] void fail(const std::string& text, double result, const char* why) {
  std::fprintf(stderr, "parse_operand(\"");
  for (unsigned char c : text) std::fprintf(stderr, c >= 0x20 && c < 0x7F && c != '"' ? "%c" : "\\x%02X", c);
  std::fprintf(stderr, "\") = %a: %s\n", result, why);
  std::abort();
}

// Whether |result| is the double nearest to the value (ties to even, beyond the range infinity).
const char* rounding_problem(const decimal_value& value, double magnitude) {
  const big_integer& n = value.digits;
  // 2^1024 − 2^970, half-way from the largest double to 2^1024, is (2^54 − 1) × 2^970.
  const big_integer overflow_bound = big_of((std::uint64_t{1} << 54) - 1);
  if (magnitude == __builtin_inf()) {
    if (value.scale > 400) return nullptr;
    return compare_scaled(n, value.scale, overflow_bound, 970) >= 0 ? nullptr
                                                                     : "infinity for a value in range";
  }
  if (value.scale > 400) return "finite for a value far beyond the double range";
  if (value.scale + 25 < -400) return magnitude == 0 ? nullptr : "nonzero for a vanishing value";
  if (magnitude == 0) {
    // Up to half the smallest subnormal, 2^-1075, rounds to 0 (the tie goes to the even 0).
    return compare_scaled(n, value.scale, big_of(1), -1075) <= 0 ? nullptr
                                                                    : "zero for a value that rounds up";
  }
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const long biased = static_cast<long>(bits >> 52);
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const long e = (biased == 0 ? 1 : biased) - 1075;  // magnitude = m × 2^e
  const bool even = (m & 1) == 0;
  // The neighbour below is half as far when m is a power of two above the subnormals.
  const bool narrow_below = biased > 1 && m == (std::uint64_t{1} << 52);
  const int below = narrow_below ? compare_scaled(n, value.scale, big_of(4 * m - 1), e - 2)
                                 : compare_scaled(n, value.scale, big_of(2 * m - 1), e - 1);
  const int above = compare_scaled(n, value.scale, big_of(2 * m + 1), e - 1);
  if (below < 0 || (below == 0 && !even)) return "the value lies nearer the double below";
  if (above > 0 || (above == 0 && !even)) return "the value lies nearer the double above";
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_fp_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The argument text ends at the first NUL, as the system passes it.
  const std::string text(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), size));
  const double result = parse_operand(text.c_str());
  const decimal_value value = reference_value(text);

  if (result != result) fail(text, result, "a NaN");
  const bool sign = std::signbit(result);
  if (value.digits.limbs.empty()) {
    if (result != 0 || sign) fail(text, result, "a zero text must give +0");
    return 0;
  }
  if (sign != value.negative) fail(text, result, "the sign differs from the text's");
  if (const char* problem = rounding_problem(value, sign ? -result : result)) {
    fail(text, result, problem);
  }
  return 0;
}
