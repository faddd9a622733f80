// The floating-point settings of the run where the extended values are integers: the
// platform's defaults (round to nearest with ties to even, exceptions masked) are those the
// double arithmetic needs, so there is nothing to set.
#include "numeric/fp_environment.h"

void set_fp_environment() {}
