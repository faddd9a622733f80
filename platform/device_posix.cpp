// The output devices on a POSIX system: file descriptors 1 and 2.
#include "platform/device.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

bool broken_pipe_ignored = false;

// A pipe whose reader has gone must give a failed write, not a signal that kills the run.
void ignore_broken_pipe() {
  if (broken_pipe_ignored) return;
  broken_pipe_ignored = true;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void device_write(output_device device, const char* bytes, std::size_t size) {
  ignore_broken_pipe();
  const int descriptor = static_cast<int>(device);
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // closed, full or broken: the run goes on as if written
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool device_is_terminal(output_device device) { return isatty(static_cast<int>(device)) == 1; }
