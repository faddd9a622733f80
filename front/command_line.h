// The run of one command line: the argument gate, the eleven operator rows, the closing lines.
#pragma once

#include "platform/exit.h"

// The run's exit code: 0 after the rows, or a screen's; a fault ends the run where it stands.
exit_code run_command_line(int argument_count, const char* const* arguments);
