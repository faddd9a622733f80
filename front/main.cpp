// The program's entry: the floating-point settings and the environment, then the run of the
// command line.
#include "front/command_line.h"
#include "numeric/fp_environment.h"
#include "platform/environment.h"
#include "platform/exit.h"

int main(int argument_count, char** arguments, char** environment) {
  set_fp_environment();
  keep_environment(environment);
  return finish_run(run_command_line(argument_count, arguments));
}
