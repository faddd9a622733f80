// The four basic operations on single-precision operands, written with two decimals.
#pragma once

void show_sum(float a, float b);
void show_difference(float a, float b);
void show_product(float a, float b);
void show_quotient(float a, float b);
