// The factorial (up to 22 !) and the Fibonacci number (up to 30 f) of a count.
#pragma once

#include <cstdint>

// Clamps a negative count to 0 and writes "\t" and count! or the refusal above 22.
void show_factorial(std::int16_t count);

// Clamps a negative count to 0 and writes "\t" and F(count) or the refusal above 30.
void show_fibonacci(std::int32_t count);
