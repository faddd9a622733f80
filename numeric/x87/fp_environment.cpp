// The floating-point settings of the run on the x87 (and SSE), made to hold at start-up.
#include "numeric/fp_environment.h"

#include <cfloat>

// Doubles and singles must be rounded to their own precision at every step, as SSE2 does; the
// x87's excess precision (a 32-bit x86 build without -msse2 -mfpmath=sse) would change results.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "double and float arithmetic must not carry excess precision (on i386: -msse2 -mfpmath=sse)"
#endif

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
