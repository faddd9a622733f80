// The process exit: both streams written out, then the code.
#include "platform/exit.h"

#include <cstdlib>

#include "platform/console.h"

void end_run(exit_code code) {
  console_flush_all();
  std::exit(static_cast<int>(code));
}
