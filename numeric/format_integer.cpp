// The decimal text of a signed 32-bit value, with an optional field width.
#include "numeric/format_integer.h"

integer_text format_integer(std::int32_t value, unsigned width) {
  char reversed[11];
  unsigned count = 0;
  // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  integer_text text{};
  const unsigned length = count + (value < 0 ? 1u : 0u);
  const unsigned field = width > sizeof text.bytes - 1 ? sizeof text.bytes - 1 : width;
  for (unsigned i = length; i < field; ++i) text.bytes[text.size++] = ' ';
  if (value < 0) text.bytes[text.size++] = '-';
  while (count > 0) text.bytes[text.size++] = reversed[--count];
  return text;
}
