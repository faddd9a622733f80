// The deepest stack of a run of TARVEX.COM, for the stack-probe build (target
// tarvex_stack_probe, STACKPRB.COM): main and end_run wrapped by the link, the room between the
// program's data and the stack filled with a pattern before main, and at the end of the run the
// bytes from the lowest one changed to the stack's top written to standard output, as
// "[stack: N]", after everything else.
#include <cstdint>

#include "platform/console.h"
#include "platform/device.h"
#include "platform/dos/dos_calls.h"
#include "platform/exit.h"

extern "C" char program_data_end[];

// The link's names for the wrapped routines (-Wl,--wrap).
extern "C" int __real_main(int argument_count, char** arguments);
extern "C" [[noreturn]] void __real__Z7end_run9exit_code(exit_code code);

namespace {

constexpr unsigned char pattern = 0xA5;
// Left alone below the stack pointer while the pattern is written: the probe's own frame.
constexpr std::uint32_t own_frame = 64;
// The stack's top, where the entry puts it (platform/dos/entry.cpp).
constexpr std::uint32_t stack_top = 0xFFFE;
// The lottery's block lies at the start of the room (platform/dos/memory.cpp).
constexpr std::uint32_t blocks_room = 16;

std::uint32_t stack_pointer() {
  std::uint32_t pointer = 0;
  __asm__ volatile("movl %%esp, %0" : "=r"(pointer));
  return pointer;
}

}  // namespace

extern "C" int __wrap_main(int argument_count, char** arguments) {
  const std::uint32_t end = stack_pointer() - own_frame;
  for (auto* at = reinterpret_cast<volatile unsigned char*>(program_data_end);
       reinterpret_cast<std::uintptr_t>(at) < end; ++at) {
    *at = pattern;
  }
  return __real_main(argument_count, arguments);
}

extern "C" [[noreturn]] void __wrap__Z7end_run9exit_code(exit_code code) {
  const auto* at = reinterpret_cast<const volatile unsigned char*>(program_data_end + blocks_room);
  while (*at == pattern) ++at;
  std::uint32_t depth = stack_top - static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at));
  char text[24] = "[stack: ";
  unsigned size = 8;
  char digits[10];
  unsigned count = 0;
  do {
    digits[count++] = static_cast<char>('0' + depth % 10);
    depth /= 10;
  } while (depth != 0);
  while (count > 0) text[size++] = digits[--count];
  text[size++] = ']';
  // The program's own bytes first: its streams are written out before the figure.
  console_flush_all();
  dos::write(static_cast<std::uint16_t>(output_device::standard_output), text,
             static_cast<std::uint16_t>(size));
  __real__Z7end_run9exit_code(code);
}
