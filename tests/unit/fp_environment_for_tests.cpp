// Every test runs under the floating-point settings of a run, which main sets before anything
// else: on Windows the x87 would otherwise start with a 53-bit significand (wine starts it with
// 64 bits, so only a real Windows shows the difference).
#include <gtest/gtest.h>

#include "numeric/fp_environment.h"

namespace {

class run_fp_environment : public ::testing::Environment {
 public:
  void SetUp() override { set_fp_environment(); }
};

// GoogleTest owns the environment from here on.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new run_fp_environment);

}  // namespace
