// The factorial (up to 22 !) and the Fibonacci number (up to 30 f) of a count.
#pragma once

#include <cstdint>

#include "numeric/extended.h"

// Clamps a negative count to 0 and writes "\t" and count! or the refusal above 22.
void show_factorial(std::int16_t count);

// n! by recursion, the products formed in the extended format; 1 for any n of 1 or less.
// Exact up to 22!.
extended factorial(std::int16_t n);

// Clamps a negative count to 0 and writes "\t" and F(count) or the refusal above 30.
void show_fibonacci(std::int32_t count);

// F(n) by plain double recursion, F(n - 2) + F(n - 1); n itself for any n of 1 or less. The sum
// wraps modulo 2^32 beyond F(46), which the limit 30 never reaches.
std::int32_t fibonacci(std::int32_t n);
