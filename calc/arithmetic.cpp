// The four basic operations: one extended operation each, one rounding to double.
#include "calc/arithmetic.h"

// The results are written once the result formatting exists.
void show_sum(float, float) {}
void show_difference(float, float) {}
void show_product(float, float) {}
void show_quotient(float, float) {}
