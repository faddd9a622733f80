// Captures the bytes that a routine writes to standard error, as the error device receives them.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console.h"

// Runs the routine with the error device sent to a temporary file, writes out both console
// streams, and gives back the file's bytes.
template <class Routine>
std::string captured_error(Routine routine) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  std::FILE* file = std::tmpfile();
  dup2(fileno(file), STDERR_FILENO);
  routine();
  console_flush_all();
  dup2(saved, STDERR_FILENO);
  close(saved);

  std::string bytes;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}
