// The output devices on Windows: the standard output and standard error handles.
//
// Bytes go out through WriteFile, past the C run time's text mode, so the console layer's own
// CR LF is the only line end written.
#include "platform/device.h"

#include <windows.h>

namespace {

HANDLE handle_of(output_device device) {
  return GetStdHandle(device == output_device::standard_output ? STD_OUTPUT_HANDLE
                                                               : STD_ERROR_HANDLE);
}

// WriteFile takes at most a DWORD of bytes at once.
constexpr std::size_t largest_write = 0x7FFFFFFF;

}  // namespace

void device_write(output_device device, const char* bytes, std::size_t size) {
  const HANDLE handle = handle_of(device);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;  // no such device: as written
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(size < largest_write ? size : largest_write);
    DWORD written = 0;
    if (WriteFile(handle, bytes, chunk, &written, nullptr) == 0 || written == 0) return;
    bytes += written;
    size -= written;
  }
}

// A console (or another character device, as DOS counted it) is a terminal.
bool device_is_terminal(output_device device) {
  const HANDLE handle = handle_of(device);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return GetFileType(handle) == FILE_TYPE_CHAR;
}
