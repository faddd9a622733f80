// The output devices on a POSIX system: file descriptors 1 and 2.
//
// A terminal receives the glyphs of the code page 437 bytes (a mend for the display: DOS showed
// glyphs, not bytes) as its locale's character set writes them: in UTF-8, in the locale's own
// set through the C library's conversion, or, where the set lacks a glyph (C, POSIX, no locale
// at all), as its ASCII form. Every other device (file, pipe, /dev/null) receives the bytes
// themselves, whatever the locale.
#include "platform/device.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "display/charset_conversion.h"
#include "display/cp437_glyphs.h"
#include "display/locale_charset.h"
#include "display/terminal_glyphs.h"

namespace {

// What a device is, found at its first use: a run that writes nothing asks nothing.
enum class device_kind : unsigned char { unknown, redirected, terminal_of_utf8, terminal_of_charset };

device_kind kinds[2];

int index_of(output_device device) { return device == output_device::standard_output ? 0 : 1; }

// A terminal whose character set is not UTF-8.
struct charset_terminal {
  charset_conversion conversion;  // converts nothing on a terminal of ASCII alone
  terminal_glyph_table glyphs;
  row_position rows[2];  // one a device
};

charset_terminal other_terminal;

// The kind of every terminal of the run, found at the first write to one.
device_kind terminal_kind;

// Which terminal the locale gives; for one of another character set, its conversion is opened.
device_kind terminal_kind_of_locale() {
  const locale_charset locale =
      charset_of_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  // The character set's name, terminated; empty where the locale gives none that can be used.
  char name[longest_locale_name + 1] = "";
  if (locale.kind == locale_charset_kind::named) {
    std::memcpy(name, locale.name, locale.size);
    name[locale.size] = '\0';
  } else if (locale.kind == locale_charset_kind::of_locale) {
    charset_of_locale_data(locale.name, name, sizeof name);
  }
  if (locale.kind == locale_charset_kind::utf8 || charset_is_utf8(name, std::strlen(name))) {
    return device_kind::terminal_of_utf8;
  }
  if (name[0] != '\0') other_terminal.conversion = open_charset_conversion(name);
  return device_kind::terminal_of_charset;
}

// The terminal's work is kept out of line (cold), so that it leaves the code of the redirected
// runs as it is and the program no larger than it needs to be.
[[gnu::cold]] device_kind kind_of_terminal() {
  if (terminal_kind == device_kind::unknown) terminal_kind = terminal_kind_of_locale();
  return terminal_kind;
}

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
  device_kind& kind = kinds[index_of(device)];
  if (kind == device_kind::unknown) {
    kind = isatty(descriptor_of(device)) != 1 ? device_kind::redirected : kind_of_terminal();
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

// Fills in the glyph of each upper byte that the table does not know yet: the character set's,
// or the ASCII form where the set lacks it.
void learn_glyphs(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) continue;
    terminal_glyph& glyph = other_terminal.glyphs.upper[byte - 0x80];
    if (glyph.size == 0 && !charset_glyph(other_terminal.conversion, byte, glyph)) {
      glyph = ascii_terminal_glyph(byte);
    }
  }
}

// The bytes as the terminal shows their glyphs, converted a piece at a time.
[[gnu::cold]] void write_glyphs(output_device device, device_kind kind, const char* bytes, std::size_t size) {
  constexpr std::size_t piece = 512;  // bytes converted at once: the console's buffer size
  static_assert(longest_utf8_glyph <= longest_terminal_glyph, "room for either terminal's glyphs");
  char shown[piece * longest_terminal_glyph];
  while (size > 0) {
    const std::size_t count = size < piece ? size : piece;
    std::size_t shown_size = 0;
    if (kind == device_kind::terminal_of_utf8) {
      shown_size = utf8_glyphs(bytes, count, shown);
    } else {
      learn_glyphs(bytes, count);
      shown_size = terminal_bytes(other_terminal.glyphs, other_terminal.rows[index_of(device)],
                                  bytes, count, shown);
    }
    if (!write_all(descriptor_of(device), shown, shown_size)) return;
    bytes += count;
    size -= count;
  }
}

}  // namespace

void device_write(output_device device, const char* bytes, std::size_t size) {
  ignore_write_signals();
  const device_kind kind = kind_of(device);
  if (kind == device_kind::redirected) {
    write_all(descriptor_of(device), bytes, size);
  } else {
    write_glyphs(device, kind, bytes, size);
  }
}

bool device_is_terminal(output_device device) {
  return kind_of(device) != device_kind::redirected;
}
