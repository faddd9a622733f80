// The few functions of the C library and of the compiler's support library that the DOS build
// calls, since it links neither: the byte routines, the sort, and 64-bit division (the
// compiler's own support library is 32-bit protected-mode code, which real mode cannot run).
// Built without the optimisation that turns loops into calls of these same functions.
#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t size) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  while (size-- > 0) *to++ = *from++;
  return destination;
}

void* memmove(void* destination, const void* source, std::size_t size) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from) return memcpy(destination, source, size);
  // Overlapping with the source below: copied from the end down.
  while (size-- > 0) to[size] = from[size];
  return destination;
}

void* memset(void* destination, int value, std::size_t size) {
  auto* to = static_cast<unsigned char*>(destination);
  while (size-- > 0) *to++ = static_cast<unsigned char>(value);
  return destination;
}

int memcmp(const void* first, const void* second, std::size_t size) {
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (; size > 0; --size, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

void* memchr(const void* bytes, int value, std::size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  for (; size > 0; --size, ++at) {
    if (*at == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(at);
  }
  return nullptr;
}

std::size_t strlen(const char* text) {
  std::size_t size = 0;
  while (text[size] != '\0') ++size;
  return size;
}

// An insertion sort: the program sorts six numbers.
void qsort(void* base, std::size_t count, std::size_t size, int (*compare)(const void*, const void*)) {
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

// Unsigned 64-bit division, one quotient bit a step; by 32-bit division where both fit.
std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t* remainder) {
  std::uint64_t quotient = 0;
  std::uint64_t rest = 0;
  if ((dividend >> 32) == 0 && (divisor >> 32) == 0) {
    const auto low_dividend = static_cast<std::uint32_t>(dividend);
    const auto low_divisor = static_cast<std::uint32_t>(divisor);
    quotient = low_dividend / low_divisor;
    rest = low_dividend % low_divisor;
  } else {
    for (int bit = 63; bit >= 0; --bit) {
      rest = rest << 1 | (dividend >> bit & 1);
      if (rest >= divisor) {
        rest -= divisor;
        quotient |= std::uint64_t{1} << bit;
      }
    }
  }
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
  return __udivmoddi4(dividend, divisor, nullptr);
}

std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
  std::uint64_t remainder = 0;
  __udivmoddi4(dividend, divisor, &remainder);
  return remainder;
}

// Signed division truncates: the quotient's sign is the operands', the remainder's the dividend's.
std::int64_t __divmoddi4(std::int64_t dividend, std::int64_t divisor, std::int64_t* remainder) {
  const std::uint64_t dividend_magnitude =
      dividend < 0 ? 0 - static_cast<std::uint64_t>(dividend) : static_cast<std::uint64_t>(dividend);
  const std::uint64_t divisor_magnitude =
      divisor < 0 ? 0 - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
  std::uint64_t rest = 0;
  std::uint64_t quotient = __udivmoddi4(dividend_magnitude, divisor_magnitude, &rest);
  if ((dividend < 0) != (divisor < 0)) quotient = 0 - quotient;
  if (dividend < 0) rest = 0 - rest;
  // Both conversions back are modular since C++20.
  if (remainder != nullptr) *remainder = static_cast<std::int64_t>(rest);
  return static_cast<std::int64_t>(quotient);
}

std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor) {
  return __divmoddi4(dividend, divisor, nullptr);
}

std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor) {
  std::int64_t remainder = 0;
  __divmoddi4(dividend, divisor, &remainder);
  return remainder;
}

}  // extern "C"
