// The run of one command line: the argument gate, the eleven operator rows, the closing lines.
#pragma once

// Never returns: the run ends with exit code 0 after the rows, or in a screen or a fault.
[[noreturn]] void run_command_line(int argument_count, const char* const* arguments);
