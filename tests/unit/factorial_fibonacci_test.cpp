// The factorial and the Fibonacci number: clamps, limits, refusals and every digit of the results.
#include "calc/factorial_fibonacci.h"

#include <gtest/gtest.h>

#include <string>

#include "error_stream_capture.h"

namespace {

const std::string factorial_refusal = "\t Fakult\x84t nur bis einschlie\xE1lich 22 !";
const std::string fibonacci_refusal = "\t Fibunacci-Zahlen nur bis einschlie\xE1lich 30 !";

struct count_case {
  std::int32_t count;
  std::string written;  // standard error, without the tab for a number
};

std::string expected(const count_case& c) {
  return c.written[0] == '\t' ? c.written : "\t" + c.written;
}

const count_case factorial_cases[] = {
    {0, "1"}, {1, "1"}, {2, "2"}, {3, "6"}, {4, "24"}, {5, "120"}, {6, "720"}, {7, "5040"},
    {8, "40320"}, {9, "362880"}, {10, "3628800"}, {11, "39916800"}, {12, "479001600"},
    {13, "6227020800"}, {14, "87178291200"}, {15, "1307674368000"}, {16, "20922789888000"},
    {17, "355687428096000"}, {18, "6402373705728000"}, {19, "121645100408832000"},
    {20, "2432902008176640000"},
    // beyond 2^64: the digits come from the extended value, not from a 64-bit integer
    {21, "51090942171709440000"}, {22, "1124000727777607680000"},
    // the limit
    {23, factorial_refusal}, {100, factorial_refusal}, {32767, factorial_refusal},
    // a negative count is clamped to 0, silently
    {-1, "1"}, {-5, "1"}, {-32768, "1"},
};

TEST(ShowFactorial, Table) {
  for (const count_case& c : factorial_cases) {
    const auto count = static_cast<std::int16_t>(c.count);
    EXPECT_EQ(captured_error([&] { show_factorial(count); }), expected(c)) << "count " << c.count;
  }
}

const count_case fibonacci_cases[] = {
    {0, "0"}, {1, "1"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "5"}, {6, "8"}, {7, "13"}, {8, "21"},
    {9, "34"}, {10, "55"}, {11, "89"}, {12, "144"}, {13, "233"}, {14, "377"}, {15, "610"},
    {16, "987"}, {17, "1597"}, {18, "2584"}, {19, "4181"}, {20, "6765"}, {21, "10946"},
    {22, "17711"}, {23, "28657"}, {24, "46368"}, {25, "75025"}, {26, "121393"}, {27, "196418"},
    {28, "317811"}, {29, "514229"}, {30, "832040"},
    // the limit
    {31, fibonacci_refusal}, {1000, fibonacci_refusal}, {32767, fibonacci_refusal},
    {2147483647, fibonacci_refusal},
    // a negative count is clamped to 0, silently
    {-1, "0"}, {-5, "0"}, {-32768, "0"}, {-2147483647 - 1, "0"},
};

TEST(ShowFibonacci, Table) {
  for (const count_case& c : fibonacci_cases) {
    EXPECT_EQ(captured_error([&] { show_fibonacci(c.count); }), expected(c)) << "count " << c.count;
  }
}

}  // namespace
