// The output devices on a POSIX system: file descriptors 1 and 2.
//
// A terminal receives the glyphs of the code page 437 bytes (a mend for the display: DOS showed
// glyphs, not bytes) as its locale's character set writes them (display/terminal_display.h).
// Every other device (file, pipe, /dev/null) receives the bytes themselves, whatever the locale.
#include "platform/device.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "display/terminal_display.h"
#include "platform/environment.h"

namespace {

// What a device is, found at its first use: a run that writes nothing asks nothing.
enum class device_kind : unsigned char { unknown, redirected, terminal };

device_kind kinds[2];

int index_of(output_device device) { return device == output_device::standard_output ? 0 : 1; }

bool write_signals_ignored = false;

// A pipe whose reader has gone and a file at its size limit must give a failed write, not a
// signal that kills the run. A terminal raises neither, so a run that writes only to terminals
// never asks, and spares sigaction's lazy binding (bench/README.md, "Lazy bindings"). Out of
// line, so that the writes after the first do not set up its frame.
[[gnu::cold, gnu::noinline]] void ignore_write_signals_now() {
  write_signals_ignored = true;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
}

void ignore_write_signals() {
  if (!write_signals_ignored) ignore_write_signals_now();
}

int descriptor_of(output_device device) { return static_cast<int>(device); }

device_kind kind_of(output_device device) {
  device_kind& kind = kinds[index_of(device)];
  if (kind == device_kind::unknown) {
    kind = isatty(descriptor_of(device)) != 1 ? device_kind::redirected : device_kind::terminal;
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

bool is_set(const char* value) { return value != nullptr && value[0] != '\0'; }

// The locale's names, read from the environment for the display at the first byte that needs
// them, each only while none before it is set and not empty (the first such one decides). Out
// of line: it runs once, and inlined it would take room in every write.
[[gnu::cold, gnu::noinline]] void hand_over_locale() {
  const char* const lc_all = environment_variable("LC_ALL");
  const char* const lc_ctype = is_set(lc_all) ? nullptr : environment_variable("LC_CTYPE");
  const char* const lang =
      is_set(lc_all) || is_set(lc_ctype) ? nullptr : environment_variable("LANG");
  const char* const locale_path =
      terminal_reads_locale_path ? environment_variable("LOCPATH") : nullptr;
  learn_terminal_locale(lc_all, lc_ctype, lang, locale_path);
}

// The bytes as the terminal shows their glyphs, a piece at a time. Its work is kept out of line
// (cold), so that it leaves the code of the redirected runs as it is and the program no larger
// than it needs to be; flattened, it takes the glyph work of the display and the write into
// itself, a call and a frame less at each write (what that saves: bench/README.md, "On a
// terminal").
[[gnu::cold, gnu::flatten]] void write_to_terminal(output_device device, const char* bytes,
                                                   std::size_t size) {
  constexpr std::size_t piece = 512;  // bytes shown at once: the console's buffer size
  char shown[piece * longest_terminal_glyph];
  const terminal_of terminal = device == output_device::standard_output
                                   ? terminal_of::standard_output
                                   : terminal_of::standard_error;
  while (size > 0) {
    const std::size_t count = size < piece ? size : piece;
    if (terminal_needs_locale(bytes, count)) hand_over_locale();
    const std::size_t shown_size = terminal_shown(terminal, bytes, count, shown);
    if (!write_all(descriptor_of(device), shown, shown_size)) return;
    bytes += count;
    size -= count;
  }
}

}  // namespace

// Kept out of line: inlined into each of the console's calls, it would take a page more.
// Flattened for the same saving as the terminal's write above.
[[gnu::noinline, gnu::flatten]] void device_write(output_device device, const char* bytes,
                                                   std::size_t size) {
  const device_kind kind = kind_of(device);
  if (kind == device_kind::redirected) {
    ignore_write_signals();
    write_all(descriptor_of(device), bytes, size);
  } else {
    write_to_terminal(device, bytes, size);
  }
}

bool device_is_terminal(output_device device) {
  return kind_of(device) != device_kind::redirected;
}
