// Captures the bytes that a routine writes to standard error, as the error device receives them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"

// A file of its own random name, made with O_EXCL: under wine, tmpfile() gives no file now and
// then when processes call it side by side (0.5 % of calls with two at once, 4.5 % with eight).
inline int open_capture_file(std::string& path) {
#ifdef _WIN32
  const char* folder = std::getenv("TEMP");
  const char* fallback = ".";
#else
  const char* folder = std::getenv("TMPDIR");
  const char* fallback = "/tmp";
#endif
  path = std::string(folder != nullptr && *folder != '\0' ? folder : fallback);
  path += "/tarvex-capture-XXXXXX";
  return mkstemp(path.data());
}

inline std::string bytes_of_file(int file) {
  std::string bytes;
  if (lseek(file, 0, SEEK_SET) != 0) ADD_FAILURE() << "capture file: " << std::strerror(errno);
  char buffer[4096];
  for (long n; (n = read(file, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

// Runs the routine with the error device sent to a capture file, writes out both console
// streams, and gives back the file's bytes. A capture that cannot be set up fails the test and
// runs nothing.
template <class Routine>
std::string captured_error(Routine routine) {
  std::string path;
  const int file = open_capture_file(path);
  if (file < 0) {
    ADD_FAILURE() << "no capture file in " << path << ": " << std::strerror(errno);
    return {};
  }
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  if (saved < 0 || dup2(file, STDERR_FILENO) < 0) {
    ADD_FAILURE() << "standard error not redirected: " << std::strerror(errno);
    if (saved >= 0) close(saved);
    close(file);
    std::remove(path.c_str());
    return {};
  }
  routine();
  console_flush_all();
  dup2(saved, STDERR_FILENO);
  close(saved);

  std::string bytes = bytes_of_file(file);
  close(file);
  std::remove(path.c_str());
  return bytes;
}
