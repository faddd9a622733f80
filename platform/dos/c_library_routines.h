// The routines behind the C library functions of the DOS build (platform/dos/c_library.cpp),
// under names of their own, so that a unit test on the host runs the same code beside its own C
// library. A file that includes this header is compiled without the optimisation that turns
// loops into calls of the byte functions (CMakeLists.txt, tests/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__)
#error "the division's step is the x86's DIV"
#endif

namespace dos_library {

inline void* copy_bytes(void* destination, const void* source, std::size_t size) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  while (size-- > 0) *to++ = *from++;
  return destination;
}

inline void* move_bytes(void* destination, const void* source, std::size_t size) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from) return copy_bytes(destination, source, size);
  // Overlapping with the source below: copied from the end down.
  while (size-- > 0) to[size] = from[size];
  return destination;
}

inline void* fill_bytes(void* destination, int value, std::size_t size) {
  auto* to = static_cast<unsigned char*>(destination);
  while (size-- > 0) *to++ = static_cast<unsigned char>(value);
  return destination;
}

inline int compare_bytes(const void* first, const void* second, std::size_t size) {
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (; size > 0; --size, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

inline void* find_byte(const void* bytes, int value, std::size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  for (; size > 0; --size, ++at) {
    if (*at == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(at);
  }
  return nullptr;
}

// An insertion sort: the program sorts six numbers.
inline void sort(void* base, std::size_t count, std::size_t size,
                 int (*compare)(const void*, const void*)) {
  auto* const elements = static_cast<unsigned char*>(base);
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0; --j) {
      unsigned char* const right = elements + j * size;
      unsigned char* const left = right - size;
      if (compare(left, right) <= 0) break;
      for (std::size_t k = 0; k < size; ++k) {
        const unsigned char byte = left[k];
        left[k] = right[k];
        right[k] = byte;
      }
    }
  }
}

// The processor's division of high:low by a divisor above high: a quotient of 32 bits.
inline std::uint32_t divide_step(std::uint32_t high, std::uint32_t low, std::uint32_t divisor,
                                 std::uint32_t& remainder) {
  std::uint32_t quotient = 0;
  __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  return quotient;
}

// Unsigned 64-bit division by a divisor other than 0. A divisor below 2^32 (every one that the
// program's decimal arithmetic uses) takes at most two of the processor's divisions, the high
// half's remainder going ahead of the low half; a larger one leaves a quotient below 2^32, one
// bit a step, the first 32 steps of which, over the high half, could not subtract.
inline std::uint64_t divide(std::uint64_t dividend, std::uint64_t divisor,
                            std::uint64_t& remainder) {
  const auto high = static_cast<std::uint32_t>(dividend >> 32);
  const auto low = static_cast<std::uint32_t>(dividend);
  if (divisor >> 32 == 0) {
    const auto small_divisor = static_cast<std::uint32_t>(divisor);
    std::uint32_t rest = high;
    std::uint32_t quotient_high = 0;
    if (high >= small_divisor) quotient_high = divide_step(0, high, small_divisor, rest);
    const std::uint32_t quotient_low = divide_step(rest, low, small_divisor, rest);
    remainder = rest;
    return std::uint64_t{quotient_high} << 32 | quotient_low;
  }
  std::uint64_t rest = high;
  std::uint32_t quotient = 0;
  for (int bit = 31; bit >= 0; --bit) {
    rest = rest << 1 | (low >> bit & 1);
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= std::uint32_t{1} << bit;
    }
  }
  remainder = rest;
  return quotient;
}

// Signed division truncates: the quotient's sign is the operands', the remainder's the dividend's.
inline std::int64_t divide_signed(std::int64_t dividend, std::int64_t divisor,
                                  std::int64_t& remainder) {
  const std::uint64_t dividend_magnitude = dividend < 0 ? 0 - static_cast<std::uint64_t>(dividend)
                                                        : static_cast<std::uint64_t>(dividend);
  const std::uint64_t divisor_magnitude = divisor < 0 ? 0 - static_cast<std::uint64_t>(divisor)
                                                      : static_cast<std::uint64_t>(divisor);
  std::uint64_t rest = 0;
  std::uint64_t quotient = divide(dividend_magnitude, divisor_magnitude, rest);
  if ((dividend < 0) != (divisor < 0)) quotient = 0 - quotient;
  if (dividend < 0) rest = 0 - rest;
  // Both conversions back are modular since C++20.
  remainder = static_cast<std::int64_t>(rest);
  return static_cast<std::int64_t>(quotient);
}

}  // namespace dos_library
