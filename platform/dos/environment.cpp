// The environment on DOS: nothing of the run reads a variable, so none is kept.
#include "platform/environment.h"

void keep_environment(char**) {}
