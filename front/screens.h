// The usage screen for a call that does not fit, and the help screen for "/?".
#pragma once

#include "platform/exit.h"

// The bell on standard output, three lines on standard error; the run's code is 1.
exit_code show_usage();

// Sixteen texts on standard error, argument 0 in the first; the run's code is 2.
exit_code show_help(const char* program_name);
