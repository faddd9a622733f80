// The start of the program on DOS, after the entry's checks (platform/dos/entry.cpp): the zeroed
// data and the argument vector from the program segment prefix, then main.
//
// Every segment register is on the program segment prefix and the stack at the top of the
// segment. Argument 0 is the program's path from the end of its environment block, as DOS
// run-times give it (empty where DOS gives none); the other arguments are the words of the
// command tail (platform/dos/command_tail.h).
#include <cstdint>
#include <cstring>

#include "platform/dos/command_tail.h"
#include "platform/dos/dos_calls.h"
#include "platform/exit.h"

// The program segment prefix at the start of the segment, the zeroed data's bounds
// (platform/dos/tarvex_com.ld).
extern "C" const unsigned char program_segment_prefix[256];
extern "C" char zeroed_data_start[];
extern "C" char zeroed_data_end[];

// The program's main (front/main.cpp), under a name that C++ lets this file call.
extern "C" int program_main(int argument_count, char** arguments, char** environment)
    __asm__("main");

namespace {

// Where the command tail lies in the prefix: its length byte, then its text.
constexpr std::size_t tail_length_offset = 0x80;
constexpr std::size_t tail_offset = 0x81;
constexpr std::size_t longest_tail = 127;  // the room from 0x81 to the prefix's end
// Where the segment of the environment block lies in the prefix.
constexpr std::size_t environment_offset = 0x2C;
// An environment block is at most 32 KiB.
constexpr std::uint16_t environment_end = 0x8000;

// Argument 0: DOS's paths are at most 128 bytes; a longer one is cut.
char program_path[256];
char tail_storage[2 * longest_tail];
char* argument_vector[1 + most_words(longest_tail) + 1];

// Copies the program's path from the environment block: after its strings, the empty string
// that ends them, and a count of further strings (1 from DOS 3 on), comes the path.
void copy_program_path(std::uint16_t environment) {
  if (environment == 0) return;
  std::uint16_t offset = 0;
  while (offset < environment_end && dos::far_byte(environment, offset) != 0) {
    while (offset < environment_end && dos::far_byte(environment, offset) != 0) ++offset;
    ++offset;
  }
  if (offset >= environment_end - 3) return;
  const unsigned count =
      dos::far_byte(environment, offset + 1) | dos::far_byte(environment, offset + 2) << 8;
  if (count == 0) return;
  offset += 3;
  for (std::size_t i = 0; i + 1 < sizeof program_path && offset < environment_end; ++i, ++offset) {
    const unsigned char byte = dos::far_byte(environment, offset);
    if (byte == 0) break;
    program_path[i] = static_cast<char>(byte);
  }
}

// The zeroed data, four bytes a store (platform/dos/tarvex_com.ld aligns both ends): a byte a
// store took a fifth of a short run.
void zero_data() {
  char* at = zeroed_data_start;
  auto words = static_cast<std::uint32_t>(zeroed_data_end - zeroed_data_start) / 4;
  __asm__ volatile("rep stosl" : "+D"(at), "+c"(words) : "a"(0) : "memory");
}

}  // namespace

extern "C" [[noreturn]] void start_program() {
  zero_data();
  const unsigned char* const prefix = program_segment_prefix;
  copy_program_path(static_cast<std::uint16_t>(prefix[environment_offset] |
                                               prefix[environment_offset + 1] << 8));
  // The tail ends at its carriage return; its length byte says where that is.
  std::size_t length = prefix[tail_length_offset];
  if (length > longest_tail) length = longest_tail;
  const char* const tail = reinterpret_cast<const char*>(prefix + tail_offset);
  const void* const carriage_return = std::memchr(tail, '\r', length);
  if (carriage_return != nullptr) length = static_cast<std::size_t>(
      static_cast<const char*>(carriage_return) - tail);
  argument_vector[0] = program_path;
  const std::size_t count = 1 + split_command_tail(tail, length, tail_storage, argument_vector + 1);
  argument_vector[count] = nullptr;
  end_run(static_cast<exit_code>(program_main(static_cast<int>(count), argument_vector, nullptr)));
}
