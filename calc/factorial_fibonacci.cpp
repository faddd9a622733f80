// The factorial and the Fibonacci number, each by its plain recursion.
#include "calc/factorial_fibonacci.h"

// The results are written once the recursions exist.
void show_factorial(std::int16_t) {}
void show_fibonacci(std::int32_t) {}
