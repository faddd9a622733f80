// Fuzzes format_fixed over every double bit pattern and 0 to 4 decimals: the text has the
// promised shape and length, reads back within its two roundings, and equals a slow reference
// that rounds the exact decimal digits of the double as strings.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/fp_environment.h"
#include "numeric/format_fixed.h"
#include "tests/reference/big_integer.h"

namespace {

constexpr unsigned significant_digits = 16;

// The exact decimal digits of m × 2^q, with the number of them that stand after the point.
struct exact_digits {
  std::string digits;  // no leading zeros
  unsigned after_point;
};

exact_digits exact_digits_of(std::uint64_t m, int q) {
  reference::big_integer exact = reference::big_of(m);
  const unsigned count = static_cast<unsigned>(q < 0 ? -q : q);
  if (q < 0) {
    multiply_by_power_of_five(exact, count);
  } else {
    shift_left(exact, count);
  }
  return {decimal_string(exact), q < 0 ? count : 0};
}

// Adds one to a string of decimal digits; gives true when it grew a digit.
bool increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(0, 1, '1');
  return true;
}

// The rules written out on strings: half up to 16 significant digits, then half up to the
// decimals, then the sign, the integer part and the fraction.
std::string reference_text(double value, unsigned decimals) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::string sign = negative ? "-" : "";
  if (biased == 0x7FF) return sign + (fraction == 0 ? "1.#INF" : "1.#NAN");

  std::string whole = "0";  // the value × 10^decimals, rounded, as digits
  bool nonzero = false;
  if (biased != 0 || fraction != 0) {
    nonzero = true;
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int q = (biased == 0 ? 1 : static_cast<int>(biased)) - 1075;
    const exact_digits exact = exact_digits_of(m, q);
    // The value is 0.D × 10^e.
    long e = static_cast<long>(exact.digits.size()) - static_cast<long>(exact.after_point);
    std::string d = exact.digits.substr(0, significant_digits);
    if (exact.digits.size() > significant_digits && exact.digits[significant_digits] >= '5') {
      if (increment(d)) {
        d.pop_back();
        ++e;
      }
    }
    const long kept = e + static_cast<long>(decimals);  // digits down to the last decimal
    if (kept >= static_cast<long>(d.size())) {
      whole = d + std::string(static_cast<std::size_t>(kept) - d.size(), '0');
    } else if (kept >= 0) {
      whole = d.substr(0, static_cast<std::size_t>(kept));
      if (whole.empty()) whole = "0";
      if (d[static_cast<std::size_t>(kept)] >= '5') increment(whole);
    }
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.empty()) whole = "0";
  }
  if (whole.size() < decimals + 1) whole.insert(0, decimals + 1 - whole.size(), '0');
  std::string text = nonzero ? sign : "";
  text += whole.substr(0, whole.size() - decimals);
  if (decimals > 0) text += "." + whole.substr(whole.size() - decimals);
  return text;
}

[[noreturn]] void fail(double value, unsigned decimals, const std::string& text, const char* why) {
  std::fprintf(stderr, "format_fixed(%a, %u) = \"%s\": %s\n", value, decimals, text.c_str(), why);
  std::abort();
}

// Shape: an optional minus, the integer part without leading zeros, and for decimals above 0
// a point and exactly that many digits; nothing but 0 after the 16th significant digit.
const char* shape_problem(const std::string& text, unsigned decimals) {
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t integer_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t integer_digits = i - integer_start;
  if (integer_digits == 0) return "no integer part";
  if (integer_digits > 1 && text[integer_start] == '0') return "a leading zero";
  if (integer_digits > 309) return "more integer digits than the largest double has";
  if (decimals == 0) return i == text.size() ? nullptr : "characters after the integer part";
  if (i == text.size() || text[i] != '.') return "no point";
  if (text.size() - i - 1 != decimals) return "not exactly that many decimals";
  for (std::size_t k = i + 1; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return "a decimal that is no digit";
  }
  unsigned significant = 0;
  for (std::size_t k = integer_start; k < text.size(); ++k) {
    if (text[k] == '.') continue;
    if (significant > 0 || text[k] != '0') ++significant;
    if (significant > significant_digits && text[k] != '0') {
      return "a nonzero digit after the 16th significant one";
    }
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_fp_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return -1;
  std::uint64_t bits;
  std::memcpy(&bits, data, sizeof bits);
  const double value = std::bit_cast<double>(bits);
  const unsigned decimals = data[8] % (max_fixed_decimals + 1);

  const fixed_text formatted = format_fixed(value, decimals);
  const std::string text(formatted.bytes, formatted.size);
  if (!std::isfinite(value)) {
    if (text != reference_text(value, decimals)) fail(value, decimals, text, "not the marker");
    return 0;
  }
  if (const char* problem = shape_problem(text, decimals)) fail(value, decimals, text, problem);
  if (text[0] == '-' && !std::signbit(value)) fail(value, decimals, text, "a minus for a positive value");
  if (text[0] == '-' && value == 0) fail(value, decimals, text, "a minus for a zero");
  if (text[0] != '-' && value < 0) fail(value, decimals, text, "no minus for a negative value");

  // Reads back within half a unit of the 16th significant digit plus half a unit of the last
  // decimal. Read back in long double, whose range holds a text above the largest double; the
  // unit is taken one place higher, so that log10 near a power of ten cannot make it too tight.
  const long double back = std::strtold(text.c_str(), nullptr);
  const long double magnitude = std::fabs(static_cast<long double>(value));
  const long double sixteenth =
      magnitude == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(magnitude)) - 14);
  const long double bound = 0.5L * sixteenth + 0.5L * std::pow(10.0L, -static_cast<long double>(decimals));
  if (!(std::fabs(back - value) <= bound * (1 + 1e-12L) + magnitude * 0x1p-60L)) {
    fail(value, decimals, text, "does not read back within its rounding");
  }

  const std::string expected = reference_text(value, decimals);
  if (text != expected) {
    std::fprintf(stderr, "reference: \"%s\"\n", expected.c_str());
    fail(value, decimals, text, "differs from the reference");
  }
  return 0;
}
