// The power and the root, and the power function with its domain report.
#include "calc/power.h"

// The results are written once the power function exists.
void show_power(double, double) {}

void show_root(double, double) {}
