/* Runs the program named by argument 1 with an empty argument vector: argc 0, no argument 0. */
#include <stdio.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
  char* empty[] = {NULL};
  if (argc < 2) {
    fputs("usage: exec_without_arguments PROGRAM\n", stderr);
    return 2;
  }
  execve(argv[1], empty, environ);
  perror("execve");
  return 127;
}
