// Dynamic memory of the run: blocks that stay allocated until the run ends.
#pragma once

#include <cstddef>

// A block of `size` bytes, held until the end of the run; null when the system refuses it.
void* memory_for_run(std::size_t size);
