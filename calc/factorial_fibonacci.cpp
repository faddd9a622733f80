// The factorial and the Fibonacci number, each by its plain recursion.
#include "calc/factorial_fibonacci.h"

#include "numeric/extended.h"
#include "numeric/format_integer.h"
#include "numeric/format_whole.h"
#include "platform/console.h"

namespace {

// The program's own limit; every factorial up to it, and each product on the way, is exact in
// the extended format.
constexpr std::int16_t largest_factorial_count = 22;
// F(30) = 832040 bounds the run's time: the recursion makes 2 692 537 calls for it.
constexpr std::int32_t largest_fibonacci_count = 30;

// n! by recursion, the products formed in the extended format; 1 for any n of 1 or less.
extended factorial(std::int16_t n) {
  if (n <= 1) return extended_of(1.0);
  // Every 16-bit count is exact in a double, and n - 1 is at least 1 here.
  const extended factor = extended_of(static_cast<double>(n));
  const extended below = factorial(static_cast<std::int16_t>(n - 1));
  return extended_multiply(factor, below);
}

}  // namespace

void show_factorial(std::int16_t count) {
  if (count < 0) count = 0;
  if (count > largest_factorial_count) {
    console_write(console_stream::error, "\t Fakultät nur bis einschließlich 22 !"_cp437);
    return;
  }
  console_write(console_stream::error, "\t"_cp437, format_whole(factorial(count)).view());
}

namespace {

// F(n) by plain double recursion, F(n - 2) + F(n - 1); n itself for any n of 1 or less. The sum
// wraps modulo 2^32 beyond F(46), which the limit 30 never reaches.
std::int32_t fibonacci(std::int32_t n) {
  if (n <= 1) return n;
  const std::int32_t earlier = fibonacci(n - 2);
  const std::int32_t later = fibonacci(n - 1);
  // Unsigned addition wraps by definition, and the conversion back is modular since C++20.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(earlier) +
                                   static_cast<std::uint32_t>(later));
}

}  // namespace

void show_fibonacci(std::int32_t count) {
  if (count < 0) count = 0;
  if (count > largest_fibonacci_count) {
    console_write(console_stream::error, "\t Fibunacci-Zahlen nur bis einschließlich 30 !"_cp437);
    return;
  }
  console_write(console_stream::error, "\t"_cp437, format_integer(fibonacci(count)).view());
}
