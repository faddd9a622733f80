// The one rounding of a decimal number to the nearest double: the digits and the scale written
// out as a number text, rounded by fast_float's from_chars.
#include "numeric/decimal_to_double.h"

#include <cfloat>

#include <fast_float/fast_float.h>

namespace {

// Values past these decimal orders are decided by the order alone; the scale of every other
// value then has at most three digits.
constexpr std::int64_t overflow_order = DBL_MAX_10_EXP + 1;  // 10^309 is beyond 2^1024 − 2^970
constexpr std::int64_t underflow_order = -325;               // 10^-325 is below 2^-1075 ≈ 2.47e-324

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The text "<digits>e<scale>" that from_chars reads.
struct number_text {
  char bytes[decimal_digit_capacity + 5];  // the digits, 'e', a minus and three scale digits
  int size;
};

void append(number_text& text, char byte) {
  if (text.size < static_cast<int>(sizeof text.bytes)) text.bytes[text.size++] = byte;
}

// `scale` is within -999..999.
number_text text_of(const char* digits, int count, int scale) {
  number_text text{};
  for (int i = 0; i < count; ++i) append(text, static_cast<char>('0' + digit_value(digits[i])));
  append(text, 'e');
  if (scale < 0) append(text, '-');
  const int magnitude = scale < 0 ? -scale : scale;
  for (int place = 100; place != 0; place /= 10) {
    append(text, static_cast<char>('0' + magnitude / place % 10));
  }
  return text;
}

}  // namespace

double decimal_to_double(const char* digits, int count, std::int64_t scale) {
  // Leading zeros and the digits past the capacity (read as zeros) go into the count and scale;
  // the scale is held where no sum below can overflow.
  constexpr std::int64_t scale_bound = std::int64_t{1} << 40;  // far past either order
  if (digits == nullptr || count <= 0) return 0.0;
  while (count > 0 && digit_value(*digits) == 0) {
    ++digits;
    --count;
  }
  if (count == 0) return 0.0;
  if (scale > scale_bound) scale = scale_bound;
  if (scale < -scale_bound) scale = -scale_bound;
  if (count > decimal_digit_capacity) {
    scale += count - decimal_digit_capacity;
    count = decimal_digit_capacity;
  }

  if (scale + count - 1 >= overflow_order) return __builtin_inf();
  if (scale + count <= underflow_order) return 0.0;

  // Here -365 < scale < 309.
  const number_text text = text_of(digits, count, static_cast<int>(scale));
  double value = 0.0;
  fast_float::from_chars(text.bytes, text.bytes + text.size, value);
  return value;
}
