// The exit of runs in memory: both streams written out, then back to the caller of the run.
#include <csetjmp>

#include "platform/console.h"
#include "platform/exit.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

// The run's code sits outside the jump buffer's frame, so nothing depends on the values that
// locals hold after longjmp.
std::jmp_buf* landing;
exit_code last_code;

}  // namespace

exit_code run_in_memory(void (*run)(void* context), void* context) {
  std::jmp_buf here;
  std::jmp_buf* const outer = landing;
  landing = &here;
  if (setjmp(here) == 0) {
    run(context);
    // A run that returns by itself breaks the rule of end_run; treat it as a broken run.
    __builtin_trap();
  }
  landing = outer;
  return last_code;
}

// Every frame between run_in_memory and here holds plain values only, so the jump leaves
// nothing to destroy.
void end_run(exit_code code) {
  finish_run(code);
  last_code = code;
  std::longjmp(*landing, 1);
}
