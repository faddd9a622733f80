// The few functions of the C library and of the compiler's support library that the DOS build
// needs, since it links neither: the byte routines (memcpy, memmove, memset and memcmp, which the
// compiler may call for any code, memchr), the sort, and 64-bit division (the compiler's own
// support library is 32-bit protected-mode code, which real mode cannot run). Each is its
// routine of platform/dos/c_library_routines.h. Built without the optimisation that turns loops
// into calls of these same functions.
#include "platform/dos/c_library_routines.h"

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t size) {
  return dos_library::copy_bytes(destination, source, size);
}

void* memmove(void* destination, const void* source, std::size_t size) {
  return dos_library::move_bytes(destination, source, size);
}

void* memset(void* destination, int value, std::size_t size) {
  return dos_library::fill_bytes(destination, value, size);
}

int memcmp(const void* first, const void* second, std::size_t size) {
  return dos_library::compare_bytes(first, second, size);
}

void* memchr(const void* bytes, int value, std::size_t size) {
  return dos_library::find_byte(bytes, value, size);
}

void qsort(void* base, std::size_t count, std::size_t size, int (*compare)(const void*, const void*)) {
  dos_library::sort(base, count, size, compare);
}

std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t* remainder) {
  std::uint64_t rest = 0;
  const std::uint64_t quotient = dos_library::divide(dividend, divisor, rest);
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
  std::uint64_t rest = 0;
  return dos_library::divide(dividend, divisor, rest);
}

std::int64_t __divmoddi4(std::int64_t dividend, std::int64_t divisor, std::int64_t* remainder) {
  std::int64_t rest = 0;
  const std::int64_t quotient = dos_library::divide_signed(dividend, divisor, rest);
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}

}  // extern "C"
