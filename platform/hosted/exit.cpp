// The process exit from where a run stands: both streams written out, then the code.
#include "platform/exit.h"

#include <cstdlib>

void end_run(exit_code code) { std::exit(finish_run(code)); }
