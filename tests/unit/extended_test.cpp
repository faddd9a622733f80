// The extended arithmetic against the x87: the recorded results of the x87 on every platform,
// the integer emulation against this machine's own x87 where it has one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "numeric/extended.h"
#include "numeric/extended_emulation.h"
#include "x87_results.h"

namespace {

extended_fields fields_of(x87_value value) {
  return {(value.sign_and_exponent & 0x8000u) != 0,
          static_cast<std::uint16_t>(value.sign_and_exponent & 0x7FFFu), value.significand};
}

x87_value x87_of(extended_fields fields) {
  return {static_cast<std::uint16_t>((fields.negative ? 0x8000u : 0u) | fields.biased_exponent),
          fields.significand};
}

bool same(x87_value a, x87_value b) {
  return a.sign_and_exponent == b.sign_and_exponent && a.significand == b.significand;
}

std::string shown(x87_value value) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", value.sign_and_exponent,
                static_cast<unsigned long long>(value.significand));
  return text;
}

extended_fields emulated(char operation, extended_fields a, extended_fields b) {
  using namespace extended_emulation;
  switch (operation) {
    case '+': return emulated_add(a, b);
    case '-': return emulated_subtract(a, b);
    case '*': return emulated_multiply(a, b);
    default: return emulated_divide(a, b);
  }
}

extended platform(char operation, extended a, extended b) {
  switch (operation) {
    case '+': return extended_add(a, b);
    case '-': return extended_subtract(a, b);
    case '*': return extended_multiply(a, b);
    default: return extended_divide(a, b);
  }
}

TEST(ExtendedArithmetic, EmulationGivesTheRecordedX87Results) {
  for (const x87_result& row : x87_results) {
    const x87_value got = x87_of(emulated(row.operation, fields_of(row.a), fields_of(row.b)));
    EXPECT_TRUE(same(got, row.result))
        << shown(row.a) << " " << row.operation << " " << shown(row.b) << ": got " << shown(got)
        << ", the x87 gave " << shown(row.result);
  }
}

// What the program uses: native operations on x86, the emulation where long double is wider.
// The program never divides by zero (the quotient and the root test their divisor first), and
// the sanitizer build counts such a division as a fault, so those rows are left to the
// emulation's test above.
TEST(ExtendedArithmetic, PlatformOperationsGiveTheRecordedX87Results) {
  for (const x87_result& row : x87_results) {
    const extended a = extended_detail::value_of(fields_of(row.a));
    const extended b = extended_detail::value_of(fields_of(row.b));
    if (row.operation == '/' && b == 0) continue;
    const x87_value got = x87_of(extended_detail::fields_of(platform(row.operation, a, b)));
    EXPECT_TRUE(same(got, row.result))
        << shown(row.a) << " " << row.operation << " " << shown(row.b) << ": got " << shown(got)
        << ", the x87 gave " << shown(row.result);
  }
}

// Values of the format survive the trip through the platform's long double unchanged.
TEST(ExtendedArithmetic, FieldsRoundTrip) {
  for (const x87_result& row : x87_results) {
    for (const x87_value value : {row.a, row.b, row.result}) {
      const x87_value back = x87_of(extended_detail::fields_of(extended_detail::value_of(fields_of(value))));
      EXPECT_TRUE(same(back, value)) << shown(value) << " came back as " << shown(back);
    }
  }
}

// Doubles widen exactly, and the one rounding back to double agrees with the x87's.
TEST(ExtendedArithmetic, DoubleConversions) {
  const double third = double_of(extended_divide(1, 3));
  EXPECT_EQ(third, 1.0 / 3);
  // 1 + 2^-53 + 2^-63 lies just above a tie between doubles: it rounds up, where a second
  // rounding from a 53-bit sum would have gone to even.
  const extended above_tie = extended_add(extended_add(1, 0x1p-53), 0x1p-63);
  EXPECT_EQ(double_of(above_tie), 1 + 0x1p-52);
  EXPECT_EQ(double_of(extended_of(0x1p-1074)), 0x1p-1074);
  EXPECT_EQ(double_of(extended_multiply(0x1p-1074, 0.5)), 0.0);  // a tie, to even
}

#if !TARVEX_EXTENDED_EMULATED && (defined(__x86_64__) || defined(__i386__))

std::uint64_t random_state = 0x2545F4914F6CDD1Du;
std::uint64_t next_random() {  // splitmix64
  std::uint64_t z = (random_state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Operands that meet the rounding's hard cases often: exponents close together or at the
// ends of the range, significands with long runs of ones or only a few bits.
extended_fields random_operand() {
  const std::uint64_t choice = next_random();
  int biased = 0;
  switch ((choice >> 1) % 8) {
    case 0: biased = 0; break;
    case 1: biased = 1 + static_cast<int>(next_random() % 0x7FFE); break;
    case 2: biased = 0x7FFE - static_cast<int>(next_random() % 64); break;
    case 3: biased = 1 + static_cast<int>(next_random() % 130); break;
    default: biased = 16383 - 70 + static_cast<int>(next_random() % 141);
  }
  std::uint64_t significand = next_random();
  switch ((choice >> 4) % 4) {
    case 0: significand = ~std::uint64_t{0} << (next_random() % 64); break;
    case 1:
      significand = (std::uint64_t{1} << 63) | (std::uint64_t{1} << (next_random() % 63)) |
                    (next_random() & 0xFF);
      break;
    default: break;
  }
  constexpr std::uint64_t leading_bit = std::uint64_t{1} << 63;
  if (biased == 0) {
    significand &= ~leading_bit;
    if (significand == 0) significand = 1;
  } else {
    significand |= leading_bit;
  }
  return {(choice & 1) != 0, static_cast<std::uint16_t>(biased), significand};
}

// The x87 of this machine is the reference: many random operands, every operation.
TEST(ExtendedArithmetic, EmulationMatchesThisX87) {
  constexpr int pairs = 250000;
  int mismatches = 0;
  for (int i = 0; i < pairs && mismatches < 20; ++i) {
    const extended_fields a = random_operand();
    const extended_fields b = random_operand();
    for (const char operation : {'+', '-', '*', '/'}) {
      const volatile extended x = extended_detail::value_of(a);
      const volatile extended y = extended_detail::value_of(b);
      const x87_value expected = x87_of(extended_detail::fields_of(platform(operation, x, y)));
      const x87_value got = x87_of(emulated(operation, a, b));
      if (!same(got, expected)) {
        ++mismatches;
        ADD_FAILURE() << shown(x87_of(a)) << " " << operation << " " << shown(x87_of(b))
                      << ": emulation " << shown(got) << ", x87 " << shown(expected);
      }
    }
  }
}

#endif

}  // namespace
