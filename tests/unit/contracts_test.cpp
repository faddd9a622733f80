// Preconditions in the builds that check them (debug, sanitizers): a call that breaks one stops
// the process where it is made, instead of computing on.
#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_pair.h"
#include "numeric/format_whole.h"
#include "numeric/soft80/extended_arithmetic.h"

namespace {

#if TARVEX_CHECK_CONTRACTS

TEST(ContractsDeathTest, ABrokenPreconditionStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // volatile: each argument reaches the call at run time, not as a constant the compiler checks.
  volatile int beyond_the_normal_range = 16384;
  EXPECT_DEATH(extended_constant(1, beyond_the_normal_range), "");
  volatile int whole_width = 128;
  EXPECT_DEATH(soft80::shift_left(soft80::wide{0, 1}, whole_width), "");
  volatile std::uint64_t larger = 2;
  EXPECT_DEATH(soft80::subtract(soft80::wide{0, 1}, soft80::wide{0, larger}), "");
  const volatile double far_too_large = 0x1p62;
  EXPECT_DEATH(extended_nearest_whole(extended_of(far_too_large)), "");
  const volatile double twenty_three_digits = 1e22;
  EXPECT_DEATH(format_whole(extended_of(twenty_three_digits)), "");
}

#else

TEST(ContractsDeathTest, ABrokenPreconditionStopsTheProcess) {
  GTEST_SKIP() << "this build does not check preconditions (TARVEX_CHECK_CONTRACTS=0)";
}

#endif

}  // namespace
