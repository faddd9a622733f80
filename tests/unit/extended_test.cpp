// The extended arithmetic against the x87: the recorded results of the x87 on every platform,
// the integer emulation against this machine's own x87 where it has one.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "numeric/extended.h"
#include "numeric/soft80/extended_arithmetic.h"
#include "x87_results.h"

namespace {

extended_fields fields_in(x87_value value) {
  return fields_of_stored(value.sign_and_exponent, value.significand);
}

x87_value x87_of(extended_fields fields) {
  return {sign_and_exponent_of(fields), fields.significand};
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
  switch (operation) {
    case '+': return soft80::add(a, b);
    case '-': return soft80::subtract(a, b);
    case '*': return soft80::multiply(a, b);
    default: return soft80::divide(a, b);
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
    const x87_value got = x87_of(emulated(row.operation, fields_in(row.a), fields_in(row.b)));
    EXPECT_TRUE(same(got, row.result))
        << shown(row.a) << " " << row.operation << " " << shown(row.b) << ": got " << shown(got)
        << ", the x87 gave " << shown(row.result);
  }
}

// What the program uses: the x87 where long double is its format, else the emulation.
// The program never divides by zero (the quotient and the root test their divisor first), and
// the sanitizer build counts such a division as a fault, so those rows are left to the
// emulation's test above.
TEST(ExtendedArithmetic, PlatformOperationsGiveTheRecordedX87Results) {
  for (const x87_result& row : x87_results) {
    const extended a = extended_from(fields_in(row.a));
    const extended b = extended_from(fields_in(row.b));
    if (row.operation == '/' && b == extended_of(0)) continue;
    const x87_value got = x87_of(fields_of(platform(row.operation, a, b)));
    EXPECT_TRUE(same(got, row.result))
        << shown(row.a) << " " << row.operation << " " << shown(row.b) << ": got " << shown(got)
        << ", the x87 gave " << shown(row.result);
  }
}

// Values of the format survive the trip through the representation unchanged.
TEST(ExtendedArithmetic, FieldsRoundTrip) {
  for (const x87_result& row : x87_results) {
    for (const x87_value value : {row.a, row.b, row.result}) {
      const x87_value back = x87_of(fields_of(extended_from(fields_in(value))));
      EXPECT_TRUE(same(back, value)) << shown(value) << " came back as " << shown(back);
    }
  }
}

// Doubles widen exactly, and the one rounding back to double agrees with the x87's.
TEST(ExtendedArithmetic, DoubleConversions) {
  const double third = double_of(extended_divide(extended_of(1), extended_of(3)));
  EXPECT_EQ(third, 1.0 / 3);
  // 1 + 2^-53 + 2^-63 lies just above a tie between doubles: it rounds up, where a second
  // rounding from a 53-bit sum would have gone to even.
  const extended above_tie =
      extended_add(extended_add(extended_of(1), extended_of(0x1p-53)), extended_of(0x1p-63));
  EXPECT_EQ(double_of(above_tie), 1 + 0x1p-52);
  EXPECT_EQ(double_of(extended_of(0x1p-1074)), 0x1p-1074);
  // A tie, to even.
  EXPECT_EQ(double_of(extended_multiply(extended_of(0x1p-1074), extended_of(0.5))), 0.0);
}

// The rounding to double at its edges, as the x87 rounds (its stored bits written out here,
// so that every representation is held to them).
struct to_double_case {
  extended_fields value;
  std::uint64_t double_bits;
};

constexpr std::uint64_t integer_bit = extended_format::integer_bit;
constexpr std::uint16_t bias = extended_format::exponent_bias;
constexpr std::uint16_t special = extended_format::special_exponent;
// The largest finite value of the format, (2 − 2^-63) · 2^16383.
const extended largest_extended = extended_constant(~std::uint64_t{0}, 16320);

const to_double_case to_double_cases[] = {
    {{false, 0, 0}, 0},
    {{true, 0, 0}, 0x8000000000000000},
    {{false, bias, integer_bit}, 0x3FF0000000000000},                            // 1
    {{false, bias, integer_bit | 0x400}, 0x3FF0000000000000},                    // 1 + 2^-53: tie, even
    {{false, bias, integer_bit | 0xC00}, 0x3FF0000000000002},                    // tie, up to even
    {{false, bias, integer_bit | 0x401}, 0x3FF0000000000001},                    // above the tie
    {{false, bias, ~std::uint64_t{0}}, 0x4000000000000000},                      // carries to 2
    {{false, bias + 1023, ~std::uint64_t{0} << 11}, 0x7FEFFFFFFFFFFFFF},        // the largest
    {{false, bias + 1023, ~std::uint64_t{0} << 10}, 0x7FF0000000000000},  // its tie: inf
    {{true, bias + 1024, integer_bit}, 0xFFF0000000000000},                      // -2^1024
    {{false, 1, integer_bit}, 0},                                                // far below
    {{false, bias - 1022, integer_bit}, 0x0010000000000000},                    // smallest normal
    {{false, bias - 1023, integer_bit}, 0x0008000000000000},                    // a subnormal
    {{false, bias - 1075, integer_bit}, 0},                                      // half the least: even
    {{false, bias - 1075, integer_bit | 1}, 1},                                  // above it
    {{false, bias - 1023, ~std::uint64_t{0}}, 0x0010000000000000},              // rounds to normal
    {{false, special, integer_bit}, 0x7FF0000000000000},
    {{true, special, integer_bit}, 0xFFF0000000000000},
    {{true, special, integer_bit | extended_format::quiet_bit}, 0xFFF8000000000000},
    {{false, special, integer_bit | 0x123456789ABCDEF0}, 0x7FFA468ACF13579B},  // payload, quiet
};

TEST(ExtendedArithmetic, RoundsToDoubleAtTheEdges) {
  for (const to_double_case& c : to_double_cases) {
    const double rounded = double_of(extended_from(c.value));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &rounded, sizeof bits);
    EXPECT_EQ(bits, c.double_bits) << shown(x87_of(c.value));
  }
}

// Widening a double: exact, a subnormal becomes a normal extended, a NaN is made quiet.
TEST(ExtendedArithmetic, WidensDoublesExactly) {
  const struct {
    double value;
    extended_fields widened;
  } cases[] = {
      {0.0, {false, 0, 0}},
      {-0.0, {true, 0, 0}},
      {1.5, {false, bias, integer_bit | (integer_bit >> 1)}},
      {0x1p-1074, {false, bias - 1074, integer_bit}},
      {0x1.8p-1070, {false, bias - 1070, integer_bit | (integer_bit >> 1)}},
      {0x1.fffffffffffffp1023, {false, bias + 1023, ~std::uint64_t{0} << 11}},
      {-__builtin_inf(), {true, special, integer_bit}},
      // by its bits: the platform's own quiet NaN need not set the top fraction bit (mips64el)
      {std::bit_cast<double>(std::uint64_t{0x7FF8000000000000}),
       {false, special, integer_bit | extended_format::quiet_bit}},
  };
  for (const auto& c : cases) {
    const x87_value got = x87_of(fields_of(extended_of(c.value)));
    EXPECT_TRUE(same(got, x87_of(c.widened))) << c.value << ": got " << shown(got);
  }
}

// The change of sign flips the sign bit and nothing else, of a zero and a NaN too, in the
// emulation and in the build's own representation (the x87's fchs): 0 − x would give +0 for +0.
TEST(ExtendedArithmetic, NegationFlipsOnlyTheSign) {
  constexpr std::uint64_t quiet = integer_bit | extended_format::quiet_bit;
  const extended_fields values[] = {
      {false, 0, 0},                 // +0
      {true, 0, 0},                  // −0
      {false, special, quiet},       // a quiet NaN ...
      {true, special, quiet},        // ... the x87's default NaN
      {false, special, quiet | 1},   // a payload
      {true, special, integer_bit | 1},  // a signalling NaN stays signalling
  };
  for (const extended_fields& value : values) {
    const x87_value flipped = x87_of({!value.negative, value.biased_exponent, value.significand});
    const x87_value emulated = x87_of(soft80::negate(value));
    const x87_value platform = x87_of(fields_of(-extended_from(value)));
    EXPECT_TRUE(same(emulated, flipped)) << shown(x87_of(value)) << ": got " << shown(emulated);
    EXPECT_TRUE(same(platform, flipped)) << shown(x87_of(value)) << ": got " << shown(platform);
  }
}

// Comparisons and the whole part: zeros equal, NaNs unordered, denormals below the normals.
TEST(ExtendedArithmetic, OrderAndWholePart) {
  const extended nan = extended_from({false, special, integer_bit | extended_format::quiet_bit});
  const extended denormal = extended_from({false, 0, integer_bit - 1});
  const extended smallest_normal = extended_from({false, 1, integer_bit});
  EXPECT_TRUE(extended_of(0.0) == extended_of(-0.0));
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < extended_of(1.0) || nan >= extended_of(1.0));
  EXPECT_TRUE(denormal < smallest_normal);
  EXPECT_TRUE(-smallest_normal < -denormal);
  EXPECT_TRUE(extended_of(-2.0) < extended_of(-1.0));
  EXPECT_TRUE(extended_of(-1.0) < extended_of(0.0));

  const struct {
    extended value;
    int whole;
  } cases[] = {
      {extended_of(0.75), 0},         {extended_of(-0.75), 0},      {extended_of(1100.5), 1100},
      {extended_of(-1100.5), -1100},  {extended_of(0x1p31), INT32_MAX},
      {extended_of(-0x1p31), INT32_MIN}, {extended_of(-0x1p40), INT32_MIN},
      {largest_extended, INT32_MAX},   {nan, 0},                     {denormal, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(int_toward_zero(c.value), c.whole);
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// This machine's x87, reached through long double whatever representation the build chose.
long double x87_from(extended_fields fields) {
  const x87_value stored = x87_of(fields);
  long double value = 0;
  std::memcpy(&value, &stored.significand, sizeof stored.significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof stored.significand,
              &stored.sign_and_exponent, sizeof stored.sign_and_exponent);
  return value;
}

extended_fields fields_from_x87(long double value) {
  x87_value stored{};
  std::memcpy(&stored.significand, &value, sizeof stored.significand);
  std::memcpy(&stored.sign_and_exponent, reinterpret_cast<const char*>(&value) + sizeof stored.significand,
              sizeof stored.sign_and_exponent);
  return fields_in(stored);
}

long double on_this_x87(char operation, long double a, long double b) {
  const volatile long double x = a, y = b;  // computed at run time, on the x87
  switch (operation) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    default: return x / y;
  }
}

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
    case 4: biased = bias - 1100 + static_cast<int>(next_random() % 2200); break;  // near doubles
    default: biased = bias - 70 + static_cast<int>(next_random() % 141);
  }
  std::uint64_t significand = next_random();
  switch ((choice >> 4) % 4) {
    case 0: significand = ~std::uint64_t{0} << (next_random() % 64); break;
    case 1:
      significand = integer_bit | (std::uint64_t{1} << (next_random() % 63)) | (next_random() & 0xFF);
      break;
    default: break;
  }
  if (biased == 0) {
    significand &= ~integer_bit;
    if (significand == 0) significand = 1;
  } else {
    significand |= integer_bit;
  }
  return {(choice & 1) != 0, static_cast<std::uint16_t>(biased), significand};
}

// The x87 of this machine is the reference: many random operands, every operation, the
// rounding to double, the order and the whole part.
TEST(ExtendedArithmetic, EmulationMatchesThisX87) {
  constexpr int pairs = 250000;
  int mismatches = 0;
  for (int i = 0; i < pairs && mismatches < 20; ++i) {
    const extended_fields a = random_operand();
    const extended_fields b = random_operand();
    const long double x = x87_from(a);
    const long double y = x87_from(b);
    for (const char operation : {'+', '-', '*', '/'}) {
      const x87_value expected = x87_of(fields_from_x87(on_this_x87(operation, x, y)));
      const x87_value got = x87_of(emulated(operation, a, b));
      if (!same(got, expected)) {
        ++mismatches;
        ADD_FAILURE() << shown(x87_of(a)) << " " << operation << " " << shown(x87_of(b))
                      << ": emulation " << shown(got) << ", x87 " << shown(expected);
      }
    }
    const volatile long double held = x;
    const double expected_double = static_cast<double>(held);
    const double got_double = soft80::double_of_fields(a);
    if (std::memcmp(&expected_double, &got_double, sizeof got_double) != 0) {
      ++mismatches;
      ADD_FAILURE() << shown(x87_of(a)) << " to double: emulation " << got_double << ", x87 "
                    << expected_double;
    }
    const std::partial_ordering expected_order =
        x < y ? std::partial_ordering::less
              : x > y ? std::partial_ordering::greater : std::partial_ordering::equivalent;
    if (soft80::compare(a, b) != expected_order) {
      ++mismatches;
      ADD_FAILURE() << shown(x87_of(a)) << " <=> " << shown(x87_of(b)) << " differs";
    }
    const long double whole = x < 0x1p31L ? (x > -0x1p31L ? x : -0x1p31L) : 0x1p31L - 1;
    if (soft80::int_toward_zero(a) != static_cast<int>(whole)) {
      ++mismatches;
      ADD_FAILURE() << shown(x87_of(a)) << ": whole part " << soft80::int_toward_zero(a);
    }
  }
}

// Widening every kind of double, against the x87's own widening.
TEST(ExtendedArithmetic, WideningMatchesThisX87) {
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t bits = next_random();
    if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF;  // subnormals and zeros
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    const volatile double held = value;
    const x87_value expected = x87_of(fields_from_x87(static_cast<long double>(held)));
    const x87_value got = x87_of(soft80::fields_of_double(value));
    ASSERT_TRUE(same(got, expected)) << std::hexfloat << value << ": " << shown(got) << ", x87 "
                                     << shown(expected);
  }
}

#endif

}  // namespace
