// The floating-point settings of the run on the x87 (and SSE), made to hold at start-up.
#include "numeric/fp_environment.h"

// Where doubles and singles are computed on the x87 too (FLT_EVAL_METHOD 2), the 64-bit
// significand serves them as well: each of their results is rounded to its own precision where
// it is made (numeric/own_precision.h).

namespace {

// x87 control word: all exceptions masked, 64-bit significand, round to nearest, ties to even.
constexpr unsigned short x87_control = 0x037F;

// SSE control and status: all exceptions masked, round to nearest, no flush to zero, no
// denormals-are-zero.
constexpr unsigned int sse_control = 0x1F80;

}  // namespace

void set_fp_environment() {
  const unsigned short control = x87_control;
  __asm__ volatile("fldcw %0" : : "m"(control));
#if defined(__SSE__)
  const unsigned int mxcsr = sse_control;
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
#endif
}
