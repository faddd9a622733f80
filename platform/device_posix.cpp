// The output devices on a POSIX system: file descriptors 1 and 2.
//
// A terminal in a UTF-8 locale receives the glyphs of the code page 437 bytes (a mend for the
// display: DOS showed glyphs, not bytes); every other device receives the bytes themselves.
#include "platform/device.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

#include "platform/cp437_glyphs.h"
#include "platform/locale_charset.h"

namespace {

// What a device is, found at its first use: a run that writes nothing asks nothing.
enum class device_kind : unsigned char { unknown, redirected, terminal_of_bytes, terminal_of_glyphs };

device_kind kinds[2];

bool write_signals_ignored = false;

// A pipe whose reader has gone and a file at its size limit must give a failed write, not a
// signal that kills the run.
void ignore_write_signals() {
  if (write_signals_ignored) return;
  write_signals_ignored = true;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
}

int descriptor_of(output_device device) { return static_cast<int>(device); }

device_kind kind_of(output_device device) {
  device_kind& kind = kinds[device == output_device::standard_output ? 0 : 1];
  if (kind == device_kind::unknown) {
    if (isatty(descriptor_of(device)) != 1) {
      kind = device_kind::redirected;
    } else if (locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) {
      kind = device_kind::terminal_of_glyphs;
    } else {
      kind = device_kind::terminal_of_bytes;
    }
  }
  return kind;
}

// Waits until a descriptor that is full (non-blocking, EAGAIN) takes bytes again; false when
// it cannot wait.
bool wait_until_writable(int descriptor) {
  pollfd entry{descriptor, POLLOUT, 0};
  for (;;) {
    const int ready = poll(&entry, 1, -1);
    if (ready > 0) return true;  // writable, or an error that the next write reports
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Writes all bytes, waiting while the descriptor is full; false once a write failed.
bool write_all(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable(descriptor)) {
      continue;
    }
    return false;  // closed, full, at its size limit or broken: the run goes on as if written
  }
  return true;
}

// The bytes as their glyphs, converted a piece at a time.
void write_glyphs(int descriptor, const char* bytes, std::size_t size) {
  constexpr std::size_t piece = 512;  // bytes converted at once: the console's buffer size
  char utf8[piece * longest_utf8_glyph];
  while (size > 0) {
    const std::size_t count = size < piece ? size : piece;
    if (!write_all(descriptor, utf8, utf8_glyphs(bytes, count, utf8))) return;
    bytes += count;
    size -= count;
  }
}

}  // namespace

void device_write(output_device device, const char* bytes, std::size_t size) {
  ignore_write_signals();
  if (kind_of(device) == device_kind::terminal_of_glyphs) {
    write_glyphs(descriptor_of(device), bytes, size);
  } else {
    write_all(descriptor_of(device), bytes, size);
  }
}

bool device_is_terminal(output_device device) {
  return kind_of(device) != device_kind::redirected;
}
