// The output devices on DOS: handles 1 and 2, written by INT 21h.
//
// Every device receives the code page 437 bytes themselves: the console shows them as DOS's own
// glyphs. A character device (the console, NUL, a port) counts as a terminal, as elsewhere.
#include "platform/device.h"

#include "platform/dos/dos_calls.h"

namespace {

enum class handle_kind : unsigned char { unknown, file, character_device };

handle_kind kinds[2];

std::uint16_t handle_of(output_device device) { return static_cast<std::uint16_t>(device); }

handle_kind kind_of(output_device device) {
  handle_kind& kind = kinds[device == output_device::standard_output ? 0 : 1];
  if (kind == handle_kind::unknown) {
    const bool character = (dos::device_information(handle_of(device)) & dos::character_device) != 0;
    kind = character ? handle_kind::character_device : handle_kind::file;
  }
  return kind;
}

// The count of one write is a 16-bit register.
constexpr std::size_t largest_write = 0x8000;

}  // namespace

void device_write(output_device device, const char* bytes, std::size_t size) {
  while (size > 0) {
    const auto chunk = static_cast<std::uint16_t>(size < largest_write ? size : largest_write);
    const std::int32_t written = dos::write(handle_of(device), bytes, chunk);
    // A refused write (carry: a closed handle, a write-protected disk) or none at all (a full
    // disk) ends this one; the run goes on.
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool device_is_terminal(output_device device) {
  return kind_of(device) == handle_kind::character_device;
}
