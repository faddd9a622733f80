// Dynamic memory of runs in memory: blocks from one arena, emptied for each run, or refused.
#include <cstddef>

#include "platform/memory.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

// Far more than a run takes (the lottery draw's 12 bytes).
constexpr std::size_t arena_size = 256;

alignas(std::max_align_t) unsigned char arena[arena_size];
std::size_t arena_used;
bool refusing;
std::size_t requests[memory_request_record_capacity];
std::size_t request_count;

}  // namespace

void script_memory(bool refuse) {
  refusing = refuse;
  arena_used = 0;
  request_count = 0;
}

const std::size_t* memory_requests(std::size_t& count) {
  count = request_count;
  return requests;
}

void* memory_for_run(std::size_t size) {
  if (request_count < memory_request_record_capacity) requests[request_count++] = size;
  if (refusing || size > arena_size - arena_used) return nullptr;
  void* const block = arena + arena_used;
  // The next block starts aligned as malloc's would.
  const std::size_t aligned = (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t);
  arena_used += aligned * alignof(std::max_align_t);
  return block;
}
