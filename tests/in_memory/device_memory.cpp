// The output devices in memory: each device's bytes, both in arrival order, and the writes.
#include "platform/device.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

// Far more than any run writes from a fuzzer's input; beyond it a device acts as full.
constexpr std::size_t device_capacity = std::size_t{1} << 20;

struct memory_device {
  bool terminal;
  std::size_t size;
  char bytes[device_capacity];
};

memory_device devices[2];
std::size_t in_order_size;
char in_order[2 * device_capacity];
std::size_t write_count;
device_write_record writes[memory_write_record_capacity];
bool overflowed;

memory_device& device_of(output_device device) {
  return devices[device == output_device::standard_output ? 0 : 1];
}

}  // namespace

void reset_memory_devices(bool output_is_terminal, bool error_is_terminal) {
  devices[0].terminal = output_is_terminal;
  devices[0].size = 0;
  devices[1].terminal = error_is_terminal;
  devices[1].size = 0;
  in_order_size = 0;
  write_count = 0;
  overflowed = false;
}

text_view memory_device_bytes(output_device device) {
  const memory_device& d = device_of(device);
  return {d.bytes, d.size};
}

text_view memory_devices_in_order() { return {in_order, in_order_size}; }

bool memory_devices_overflowed() { return overflowed; }

const device_write_record* memory_device_writes(std::size_t& count) {
  count = write_count;
  return writes;
}

void device_write(output_device device, const char* bytes, std::size_t size) {
  memory_device& d = device_of(device);
  if (write_count < memory_write_record_capacity) writes[write_count++] = {device, size};
  for (std::size_t i = 0; i < size; ++i) {
    if (d.size == device_capacity) {
      overflowed = true;
      return;
    }
    d.bytes[d.size++] = bytes[i];
    in_order[in_order_size++] = bytes[i];  // at most the sum of both capacities
  }
}

bool device_is_terminal(output_device device) { return device_of(device).terminal; }
