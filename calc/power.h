// The power a ** b and the root a :: b, both through the power function pow.
#pragma once

void show_power(double a, double b);
void show_root(double a, double b);
