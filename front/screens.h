// The usage screen for a call that does not fit, and the help screen for "/?".
#pragma once

// The bell on standard output, three lines on standard error; ends the run with exit code 1.
[[noreturn]] void show_usage();

// Sixteen texts on standard error, argument 0 in the first; ends the run with exit code 2.
[[noreturn]] void show_help(const char* program_name);
