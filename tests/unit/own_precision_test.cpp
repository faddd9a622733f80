// Rounding to a double's or a single's own precision where the x87 would hold the value at 64
// bits: products whose 64-bit result is not a double or a single, and the extended quotient
// rounded to double. Compared with ==, which sees a value kept in a register unrounded.
#include <gtest/gtest.h>

#include <cstddef>

#include "numeric/extended.h"
#include "numeric/own_precision.h"

namespace {

// Operands read through volatile, so that the compiler cannot fold the products.
template <typename T>
T opaque(T value) {
  volatile T stored = value;
  return stored;
}

// a × b and the product rounded once to T's precision.
template <typename T>
struct product_case {
  T a;
  T b;
  T product;
};

// Each product of the table made at 64 bits where the x87 makes it, then rounded to T.
template <typename T, std::size_t N>
void expect_products(const product_case<T> (&cases)[N]) {
  for (const product_case<T>& c : cases) {
    const T product = own_precision(opaque(c.a) * opaque(c.b));
    EXPECT_TRUE(product == c.product) << std::hexfloat << c.a << " * " << c.b;
  }
}

// (1 + 2^-27)^2 = 1 + 2^-26 + 2^-54 is held exactly at 64 bits; as a double it is 1 + 2^-26.
const product_case<double> double_cases[] = {
    {1 + 0x1p-27, 1 + 0x1p-27, 1 + 0x1p-26},
    {1 + 0x1p-27, -(1 + 0x1p-27), -(1 + 0x1p-26)},
    {0x1p-1001, 0x1p-74, 0},                // half the smallest subnormal: ties to the even 0
    {0x1p+1000, 0x1p+24, __builtin_inf()},  // beyond the double range
};

const product_case<float> single_cases[] = {
    {1 + 0x1p-12f, 1 + 0x1p-12f, 1 + 0x1p-11f},
    {0x1p-100f, 0x1p-50f, 0},                 // half the smallest subnormal: ties to the even 0
    {0x1p+100f, 0x1p+28f, __builtin_inff()},  // beyond the single range
};

TEST(OwnPrecision, DoubleProducts) { expect_products(double_cases); }

TEST(OwnPrecision, SingleProducts) { expect_products(single_cases); }

TEST(OwnPrecision, ExtendedQuotientToDouble) {
  const double third = double_of(extended_divide(extended_of(opaque(1.0)), extended_of(opaque(3.0))));
  EXPECT_TRUE(third == 0x1.5555555555555p-2);
}

}  // namespace
