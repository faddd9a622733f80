// The factorial (up to 22 !) and the Fibonacci number (up to 30 f) of a count.
#pragma once

#include <cstdint>

void show_factorial(std::int16_t count);
void show_fibonacci(std::int32_t count);
