/* The recursion baseline: the Fibonacci number of 30 by the plain double recursion. */
#include <stdio.h>
#include <stdlib.h>

static long fibonacci(long n) {
  if (n <= 1) return n;
  return fibonacci(n - 2) + fibonacci(n - 1);
}

int main(int argc, char** argv) {
  /* The count comes from the command line, so the compiler cannot work the result out. */
  const long n = argc > 1 ? strtol(argv[1], NULL, 10) : 30;
  printf("\t%ld\n", fibonacci(n));
  return 0;
}
