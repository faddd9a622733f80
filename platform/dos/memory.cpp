// Dynamic memory on DOS: blocks from the room between the program's data and its stack, in the
// program's one segment, never given back: the end of the run releases it.
#include "platform/memory.h"

#include <cstdint>

// The end of the program's data (platform/dos/tarvex_com.ld).
extern "C" char program_data_end[];

namespace {

// The stack grows down towards the blocks: this much of the room stays its own.
constexpr std::uintptr_t stack_reserve = 4096;

std::uintptr_t next_block;

std::uintptr_t stack_pointer() {
  std::uint32_t pointer = 0;
  __asm__ volatile("movl %%esp, %0" : "=r"(pointer));
  return pointer;
}

}  // namespace

void* memory_for_run(std::size_t size) {
  if (next_block == 0) next_block = reinterpret_cast<std::uintptr_t>(program_data_end);
  const std::uintptr_t stack = stack_pointer();
  if (stack < next_block + stack_reserve || size > stack - stack_reserve - next_block) {
    return nullptr;
  }
  void* const block = reinterpret_cast<void*>(next_block);
  // Blocks stay aligned for any of the program's values.
  next_block += (size + 7) & ~static_cast<std::size_t>(7);
  return block;
}
