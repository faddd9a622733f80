// The program's entry: the floating-point settings, then the run of the command line.
#include "front/command_line.h"
#include "numeric/fp_environment.h"

int main(int argument_count, char** arguments) {
  set_fp_environment();
  run_command_line(argument_count, arguments);
}
