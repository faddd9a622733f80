// A decimal number as digits and the place of its point: the one form in which the operand
// conversion keeps what a text spells and the fixed notation rounds what a double holds.
#pragma once

#include <cstdint>

// The most digits held: the operand conversion reads 25 significant digits, the fixed notation
// 17 of a double's exact value.
inline constexpr int decimal_capacity = 25;

// The value is 0.d1 d2 ... d_count × 10^point, with its sign. Zero has no digits.
struct decimal {
  char digits[decimal_capacity];  // '0' to '9', most significant first; d1 is not '0'
  int count;                      // digits in use, 0 to decimal_capacity
  std::int64_t point;             // digits before the point, negative for zeros after it
  bool negative;
};

// Keeps the first `kept` digits, half up: the digit after them decides, and a carry runs through
// the nines before it, past the first digit into a new first digit 1 (0.9996 kept to 3 digits
// is 0.1 × 10^1). A number of at most `kept` digits, and any negative `kept`, stays as it is.
inline void round_half_up(decimal& number, std::int64_t kept) {
  if (kept < 0 || kept >= number.count) return;
  const int cut = static_cast<int>(kept);  // below count here
  const bool up = number.digits[cut] >= '5';
  number.count = cut;
  if (!up) return;
  while (number.count > 0 && number.digits[number.count - 1] == '9') --number.count;
  if (number.count == 0) {
    number.digits[0] = '1';
    number.count = 1;
    ++number.point;
    return;
  }
  ++number.digits[number.count - 1];
}
