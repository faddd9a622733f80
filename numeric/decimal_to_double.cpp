// The one rounding of a decimal number to the nearest double: a guess in extended precision,
// then an exact comparison with the halfway points of the candidate double, step by step.
#include "numeric/decimal_to_double.h"

#include <bit>
#include <cstdint>

#include "numeric/extended.h"

namespace {

// Past these decimal orders the value is far outside the double range, so the exact integers
// stay small: digits × 10^scale < 10^(scale + count) and >= 10^(scale + count − 1).
constexpr std::int64_t overflow_order = 309;    // >= 10^309 is beyond 2^1024 − 2^970
constexpr std::int64_t underflow_order = -325;  // < 10^-325 is below 2^-1075 ≈ 2.47e-324

// Bits of a double as an integer: for positive finite doubles they grow with the value.
constexpr std::uint64_t largest_double_bits = 0x7FEFFFFFFFFFFFFF;
constexpr std::uint64_t infinity_bits = 0x7FF0000000000000;
constexpr int fraction_bits = 52;                                      // stored below the leading bit
constexpr std::uint64_t leading_bit = std::uint64_t{1} << fraction_bits;  // 2^52
constexpr int lowest_exponent = -1074;  // of the significand's last bit, subnormals and biased 1
// The halfway point above the largest double, (2·(2^53 − 1) + 1) · 2^970, is where infinity
// begins; the correction reaches it like any other halfway point.
static_assert(extended_constant(2 * ((leading_bit << 1) - 1) + 1, 970) ==
              extended_constant((leading_bit << 2) - 1, 970));

// A whole number of up to 2048 bits in 32-bit limbs, least significant first. The largest
// that a comparison builds stays below 1300 bits (40 digits × 10^308, or 40 digits × 2^1075,
// or a 54-bit odd number × 10^365), so the capacity is never reached; the operations still
// stop at it rather than write past it.
constexpr int limb_capacity = 64;
struct exact_whole {
  std::uint32_t limbs[limb_capacity];  // limbs[used..] are 0
  int used;                            // limbs in use; 0 for the value 0
};

exact_whole exact_of(std::uint64_t value) {
  exact_whole n{};
  n.limbs[0] = static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
  n.limbs[1] = static_cast<std::uint32_t>(value >> 32);
  n.used = n.limbs[1] != 0 ? 2 : n.limbs[0] != 0 ? 1 : 0;
  return n;
}

// n = n × factor + addend.
void multiply_add(exact_whole& n, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < n.used; ++i) {
    const std::uint64_t product = std::uint64_t{n.limbs[i]} * factor + carry;
    n.limbs[i] = static_cast<std::uint32_t>(product & 0xFFFFFFFFu);
    carry = product >> 32;
  }
  if (carry != 0 && n.used < limb_capacity) n.limbs[n.used++] = static_cast<std::uint32_t>(carry);
}

// n = n × 10^power, by the largest power of ten of one limb, 10^9, and a last smaller one.
void multiply_power_of_ten(exact_whole& n, std::int64_t power) {
  constexpr std::uint32_t powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};
  constexpr int largest_step = 9;  // 10^9 < 2^32 <= 10^10
  for (; power >= largest_step; power -= largest_step) {
    multiply_add(n, powers_of_ten[largest_step], 0);
  }
  if (power > 0) multiply_add(n, powers_of_ten[power], 0);
}

// n = n × 2^shift.
void shift_left(exact_whole& n, std::int64_t shift) {
  if (n.used == 0 || shift <= 0) return;
  const std::int64_t limb_shift64 = shift / 32;
  if (limb_shift64 >= limb_capacity) return;  // unreachable: see limb_capacity
  const int limb_shift = static_cast<int>(limb_shift64);
  const int bit_shift = static_cast<int>(shift % 32);
  int top = n.used + limb_shift + 1;  // one past the highest limb that can come out nonzero
  if (top > limb_capacity) top = limb_capacity;
  for (int i = top - 1; i >= 0; --i) {
    const int from = i - limb_shift;
    const std::uint64_t high = from >= 0 && from < n.used ? n.limbs[from] : 0;
    const std::uint64_t low = from >= 1 && from - 1 < n.used ? n.limbs[from - 1] : 0;
    const std::uint64_t joined = (high << 32 | low) << bit_shift;
    n.limbs[i] = static_cast<std::uint32_t>(joined >> 32);
  }
  n.used = top;
  while (n.used > 0 && n.limbs[n.used - 1] == 0) --n.used;
}

// r = r + n × factor × 2^(32·offset).
void add_product(exact_whole& r, const exact_whole& n, std::uint32_t factor, int offset) {
  std::uint64_t carry = 0;
  int i = offset;
  for (int j = 0; j < n.used && i < limb_capacity; ++j, ++i) {
    const std::uint64_t sum = std::uint64_t{n.limbs[j]} * factor + r.limbs[i] + carry;
    r.limbs[i] = static_cast<std::uint32_t>(sum & 0xFFFFFFFFu);
    carry = sum >> 32;
  }
  for (; carry != 0 && i < limb_capacity; ++i) {
    const std::uint64_t sum = std::uint64_t{r.limbs[i]} + carry;
    r.limbs[i] = static_cast<std::uint32_t>(sum & 0xFFFFFFFFu);
    carry = sum >> 32;
  }
  if (i > r.used) r.used = i;
  while (r.used > 0 && r.limbs[r.used - 1] == 0) --r.used;
}

// n × factor for a factor of up to 64 bits, one pass for each 32-bit half.
exact_whole times(const exact_whole& n, std::uint64_t factor) {
  exact_whole product{};
  add_product(product, n, static_cast<std::uint32_t>(factor & 0xFFFFFFFFu), 0);
  add_product(product, n, static_cast<std::uint32_t>(factor >> 32), 1);
  return product;
}

int compare(const exact_whole& a, const exact_whole& b) {
  if (a.used != b.used) return a.used < b.used ? -1 : 1;
  for (int i = a.used - 1; i >= 0; --i) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

// The number to round: digits × 10^scale, the digits without leading zeros.
struct decimal_number {
  const char* digits;  // count bytes, the first one not '0'
  int count;           // 1..decimal_digit_capacity
  std::int64_t scale;  // the power of ten of the last digit
};

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// A power of two times an odd or small whole number: a halfway point between two doubles.
struct binary_point {
  std::uint64_t multiple;  // below 2^55
  int exponent;            // the point is multiple × 2^exponent
};

// The decimal side of every comparison, built once: digits × 10^scale as a fraction of whole
// numbers, the power of ten with a negative exponent moved below the line.
struct whole_fraction {
  exact_whole numerator;    // the digits, times 10^scale for a scale of 0 or more
  exact_whole denominator;  // 10^−scale for a negative scale, else 1
};

whole_fraction fraction_of(const decimal_number& number) {
  whole_fraction fraction{};
  for (int i = 0; i < number.count; ++i) {
    multiply_add(fraction.numerator, 10, static_cast<std::uint32_t>(digit_value(number.digits[i])));
  }
  fraction.denominator = exact_of(1);
  if (number.scale >= 0) {
    multiply_power_of_ten(fraction.numerator, number.scale);
  } else {
    multiply_power_of_ten(fraction.denominator, -number.scale);
  }
  return fraction;
}

// Compares digits × 10^scale with multiple × 2^exponent exactly: each side is brought to a
// whole number by moving the powers with negative exponents to the other side.
int compare_with(const whole_fraction& number, binary_point point) {
  exact_whole left = number.numerator;
  const bool whole = number.denominator.used == 1 && number.denominator.limbs[0] == 1;
  exact_whole right = whole ? exact_of(point.multiple) : times(number.denominator, point.multiple);
  if (point.exponent >= 0) {
    shift_left(right, point.exponent);
  } else {
    shift_left(left, -static_cast<std::int64_t>(point.exponent));
  }
  return compare(left, right);
}

// A positive finite double (or 0) as significand × 2^exponent.
struct double_parts {
  std::uint64_t significand;  // with the leading bit for normal values; 0 for zero
  int exponent;               // of the significand's last bit
  bool narrow_below;          // the double below is half as far as the one above (a power of 2)
};

double_parts parts_of_bits(std::uint64_t bits) {
  const std::uint64_t fraction = bits & (leading_bit - 1);
  const int biased = static_cast<int>(bits >> fraction_bits);  // 0..2046 for finite values
  if (biased == 0) return {fraction, lowest_exponent, false};
  return {fraction | leading_bit, biased - 1 + lowest_exponent, biased > 1 && fraction == 0};
}

// 10^power in extended precision by binary powering, for 0 <= power <= 308.
extended power_of_ten(std::int64_t power) {
  extended result = 1;
  for (extended square = 10; power != 0; power >>= 1) {
    if ((power & 1) != 0) result = extended_multiply(result, square);
    square = extended_multiply(square, square);
  }
  return result;
}

// Step 1: a first guess within a few units of the last place, in extended precision: the
// digits in groups of 9 (exact in the 64-bit significand up to 19 digits), brought to one digit
// before the point, then scaled by the decimal order. Each intermediate value stays inside the
// double range, so that even where the platform carries extended values as doubles (some
// emulators do) the guess is only a few units off.
std::uint64_t guess_bits(const decimal_number& number) {
  constexpr int group_digits = 9;  // 10^9 < 2^53: a group is exact as a double
  extended digits = 0;
  for (int start = 0; start < number.count; start += group_digits) {
    const int end = start + group_digits < number.count ? start + group_digits : number.count;
    std::uint32_t group = 0;
    for (int i = start; i < end; ++i) {
      group = group * 10 + static_cast<std::uint32_t>(digit_value(number.digits[i]));
    }
    digits = extended_add(extended_multiply(digits, power_of_ten(end - start)),
                          extended_of(static_cast<double>(group)));
  }
  // The order is in -325..308 here (see overflow_order and underflow_order).
  const std::int64_t order = number.scale + number.count - 1;
  constexpr std::int64_t largest_step = 300;  // 10^300 is inside the double range
  extended guess = extended_divide(digits, power_of_ten(number.count - 1));
  if (order >= 0) {
    guess = extended_multiply(guess, power_of_ten(order));
  } else {
    for (std::int64_t remaining = -order; remaining > 0; remaining -= largest_step) {
      const std::int64_t step = remaining < largest_step ? remaining : largest_step;
      guess = extended_divide(guess, power_of_ten(step));
    }
  }
  // Step 2: into the range of finite doubles, so that the rounding to double cannot overflow.
  constexpr extended largest = 0x1.fffffffffffffp1023;  // the largest double
  constexpr extended smallest = 0x1p-1074;              // the smallest subnormal
  if (!(guess < largest)) return largest_double_bits;
  if (guess < smallest) return 0;
  return std::bit_cast<std::uint64_t>(double_of(guess));
}

// Step 3: the candidate is right when the value lies between its halfway points, a value on a
// halfway point going to the even significand. Otherwise the neighbour towards it is next.
// The halfway point above the largest double is 2^1024 − 2^970: from there on, infinity.
std::uint64_t corrected_bits(const decimal_number& decimal, std::uint64_t bits) {
  const whole_fraction number = fraction_of(decimal);
  for (;;) {
    const double_parts candidate = parts_of_bits(bits);
    const bool odd = (candidate.significand & 1) != 0;
    const int above = compare_with(number, {2 * candidate.significand + 1, candidate.exponent - 1});
    if (above > 0 || (above == 0 && odd)) {
      if (bits == largest_double_bits) return infinity_bits;
      ++bits;
      continue;
    }
    if (bits == 0) return 0;  // below the halfway point to the smallest subnormal
    const int below =
        candidate.narrow_below
            ? compare_with(number, {4 * candidate.significand - 1, candidate.exponent - 2})
            : compare_with(number, {2 * candidate.significand - 1, candidate.exponent - 1});
    if (below < 0 || (below == 0 && odd)) {
      --bits;
      continue;
    }
    return bits;
  }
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

  // Values far outside the range are decided by their decimal order alone.
  if (scale + count - 1 >= overflow_order) return __builtin_inf();
  if (scale + count <= underflow_order) return 0.0;

  const decimal_number number{digits, count, scale};
  return std::bit_cast<double>(corrected_bits(number, guess_bits(number)));
}
