// The output devices on Windows: the standard output and standard error handles.
//
// Bytes go out through WriteFile, past the C run time's text mode, so the console layer's own
// CR LF is the only line end written. A console receives the glyphs of the code page 437 bytes
// through its wide-character interface, whatever its code page (a mend for the display, which
// shows glyphs, not bytes); every other device receives the bytes themselves.
#include "platform/device.h"

#include <windows.h>

#include "display/cp437_glyphs.h"

namespace {

// What a handle is, found at its first use: a run that writes nothing asks nothing.
enum class handle_kind : unsigned char { unknown, missing, file, character_device, console };

handle_kind kinds[2];

HANDLE handle_of(output_device device) {
  return GetStdHandle(device == output_device::standard_output ? STD_OUTPUT_HANDLE
                                                               : STD_ERROR_HANDLE);
}

bool is_missing(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

handle_kind kind_of(output_device device) {
  handle_kind& kind = kinds[device == output_device::standard_output ? 0 : 1];
  if (kind == handle_kind::unknown) {
    const HANDLE handle = handle_of(device);
    DWORD mode = 0;
    if (is_missing(handle)) {
      kind = handle_kind::missing;
    } else if (GetConsoleMode(handle, &mode) != 0) {
      kind = handle_kind::console;
    } else if (GetFileType(handle) == FILE_TYPE_CHAR) {
      kind = handle_kind::character_device;  // NUL, a serial port: counted as a terminal
    } else {
      kind = handle_kind::file;
    }
  }
  return kind;
}

// WriteFile takes at most a DWORD of bytes at once.
constexpr std::size_t largest_write = 0x7FFFFFFF;

void write_bytes(HANDLE handle, const char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(size < largest_write ? size : largest_write);
    DWORD written = 0;
    if (WriteFile(handle, bytes, chunk, &written, nullptr) == 0 || written == 0) return;
    bytes += written;
    size -= written;
  }
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "a Windows wide character is one UTF-16 unit");

// The bytes as their glyphs, converted a piece at a time.
void write_glyphs(HANDLE handle, const char* bytes, std::size_t size) {
  constexpr std::size_t piece = 512;  // bytes converted at once: the console's buffer size
  wchar_t wide[piece];
  while (size > 0) {
    const std::size_t count = size < piece ? size : piece;
    for (std::size_t i = 0; i < count; ++i) {
      wide[i] = static_cast<wchar_t>(utf16_glyph(static_cast<unsigned char>(bytes[i])));
    }
    const wchar_t* rest = wide;
    DWORD left = static_cast<DWORD>(count);
    while (left > 0) {
      DWORD written = 0;
      if (WriteConsoleW(handle, rest, left, &written, nullptr) == 0 || written == 0) return;
      rest += written;
      left -= written;
    }
    bytes += count;
    size -= count;
  }
}

}  // namespace

void device_write(output_device device, const char* bytes, std::size_t size) {
  const handle_kind kind = kind_of(device);
  if (kind == handle_kind::missing) return;  // no such device: as written
  if (kind == handle_kind::console) {
    write_glyphs(handle_of(device), bytes, size);
  } else {
    write_bytes(handle_of(device), bytes, size);
  }
}

bool device_is_terminal(output_device device) {
  const handle_kind kind = kind_of(device);
  return kind == handle_kind::console || kind == handle_kind::character_device;
}
