// Dynamic memory from the C library, never given back: the end of the run releases it.
#include "platform/memory.h"

#include <cstdlib>

namespace {

// A run takes one block. The pointer is never read again, so an optimiser would drop it and
// lose the block; kept, the block stays reachable until the end of the run, as leak checkers
// expect.
[[gnu::used]] void* held_block;

}  // namespace

void* memory_for_run(std::size_t size) {
  held_block = std::malloc(size);
  return held_block;
}
