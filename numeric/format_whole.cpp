// The exact decimal text of an extended value's whole part: its whole number times a power of two.
#include "numeric/format_whole.h"

#include <cstdint>

#include "numeric/exact_integer.h"
#include "base/expects.h"

namespace {

// The whole number nearest to significand / 2^fraction_bits, ties to even.
std::uint64_t rounded_whole(std::uint64_t significand, int fraction_bits) {
  if (fraction_bits <= 0) return significand;
  if (fraction_bits > 64) return 0;  // the value is below one half
  if (fraction_bits == 64) {
    constexpr std::uint64_t one_half = std::uint64_t{1} << 63;
    return significand > one_half ? 1 : 0;  // exactly one half goes to the even 0
  }
  const std::uint64_t whole = significand >> fraction_bits;
  const std::uint64_t fraction = significand & ((std::uint64_t{1} << fraction_bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  const bool up = fraction > half || (fraction == half && (whole & 1) != 0);
  return whole + (up ? 1 : 0);  // whole is below 2^63 here, so this cannot wrap
}

}  // namespace

whole_text format_whole(extended value) {
  const extended_fields fields = fields_of(value);
  const int exponent = lowest_bit_exponent(fields);
  std::uint32_t limbs[exact_limbs_for(max_whole_digits)];
  exact_integer whole = exact_integer_of(limbs, rounded_whole(fields.significand, -exponent));
  if (exponent > 0) multiply_by_power_of_two(whole, static_cast<unsigned>(exponent));

  whole_text text{};
  if (fields.negative) text.bytes[text.size++] = '-';
  const unsigned room = sizeof text.bytes - text.size;
  const unsigned count = decimal_digits(whole, text.bytes + text.size, room);
  // A number too long for the text outgrows the limbs or the digits, an infinity or a NaN too.
  TARVEX_EXPECTS(!whole.cut && count <= max_whole_digits);
  text.size = static_cast<unsigned short>(text.size + (count < room ? count : room));
  return text;
}
