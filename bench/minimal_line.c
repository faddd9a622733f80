/* The start-up baseline: the least a dynamically linked C program does to write one line. */
#include <stdio.h>

int main(void) {
  puts("\t7.00");
  return 0;
}
