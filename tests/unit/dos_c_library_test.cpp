// The DOS build's C library routines (platform/dos/c_library_routines.h), run on the host against
// plain references: the byte routines, the sort, the 64-bit division by the processor's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/dos/c_library_routines.h"

namespace {

// Fixed, so that a failure repeats.
constexpr std::uint64_t random_seed = 29;
constexpr int random_rounds = 20000;

std::vector<unsigned char> random_bytes(std::mt19937_64& random, std::size_t size) {
  std::vector<unsigned char> bytes(size);
  for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

// memmove and memcpy: every length to 64 at offsets that overlap the source from below and from
// above, or not at all, against a copy through a buffer of its own.
TEST(DosCLibrary, MoveBytesInBothDirections) {
  std::mt19937_64 random(random_seed);
  for (int round = 0; round < random_rounds; ++round) {
    std::vector<unsigned char> buffer = random_bytes(random, 160);
    const std::size_t size = random() % 65;
    const std::size_t from = random() % (buffer.size() - size + 1);
    const std::size_t to = random() % (buffer.size() - size + 1);
    std::vector<unsigned char> expected = buffer;
    const std::vector<unsigned char> source(buffer.begin() + from, buffer.begin() + from + size);
    std::copy(source.begin(), source.end(), expected.begin() + to);
    EXPECT_EQ(dos_library::move_bytes(buffer.data() + to, buffer.data() + from, size),
              buffer.data() + to);
    ASSERT_EQ(buffer, expected) << "size " << size << " from " << from << " to " << to;
  }
}

TEST(DosCLibrary, CopyBytesApart) {
  std::mt19937_64 random(random_seed);
  for (int round = 0; round < random_rounds; ++round) {
    const std::size_t size = random() % 65;
    const std::vector<unsigned char> source = random_bytes(random, size);
    std::vector<unsigned char> target = random_bytes(random, size + 2);
    std::vector<unsigned char> expected = target;
    std::copy(source.begin(), source.end(), expected.begin() + 1);
    EXPECT_EQ(dos_library::copy_bytes(target.data() + 1, source.data(), size), target.data() + 1);
    ASSERT_EQ(target, expected);
  }
}

// memset takes the value's low byte.
TEST(DosCLibrary, FillBytes) {
  struct fill_case {
    int value;
    unsigned char byte;
  };
  const fill_case cases[] = {{0, 0}, {0x41, 0x41}, {0xFF, 0xFF}, {0x141, 0x41}, {-1, 0xFF}};
  for (const fill_case& c : cases) {
    for (std::size_t size = 0; size <= 64; ++size) {
      std::vector<unsigned char> bytes(size + 2, 0x5A);
      EXPECT_EQ(dos_library::fill_bytes(bytes.data() + 1, c.value, size), bytes.data() + 1);
      std::vector<unsigned char> expected(size + 2, c.byte);
      expected.front() = expected.back() = 0x5A;
      ASSERT_EQ(bytes, expected) << "value " << c.value << " size " << size;
    }
  }
}

int sign_of(int value) { return (value > 0) - (value < 0); }

// memcmp compares bytes as unsigned: the sign of the first difference.
TEST(DosCLibrary, CompareBytes) {
  struct compare_case {
    std::vector<unsigned char> first, second;
    int sign;
  };
  const compare_case cases[] = {
      {{}, {}, 0},
      {{1, 2, 3}, {1, 2, 3}, 0},
      {{1, 2, 3}, {1, 2, 4}, -1},
      {{0x80}, {0x7F}, 1},
      {{0x00, 0xFF}, {0x01, 0x00}, -1},
  };
  for (const compare_case& c : cases) {
    EXPECT_EQ(sign_of(dos_library::compare_bytes(c.first.data(), c.second.data(),
                                                 c.first.size())), c.sign);
  }
  std::mt19937_64 random(random_seed);
  for (int round = 0; round < random_rounds; ++round) {
    const std::size_t size = random() % 17;
    const std::vector<unsigned char> first = random_bytes(random, size);
    std::vector<unsigned char> second = first;
    if (size > 0) second[random() % size] = static_cast<unsigned char>(random());
    const int expected = first < second ? -1 : first == second ? 0 : 1;
    ASSERT_EQ(sign_of(dos_library::compare_bytes(first.data(), second.data(), size)), expected);
  }
}

// memchr finds the first byte equal to the value's low byte within the size, or nothing.
TEST(DosCLibrary, FindByte) {
  const unsigned char bytes[] = {7, 0x41, 9, 0x41, 0xFF};
  struct find_case {
    int value;
    std::size_t size;
    int at;  // -1: not found
  };
  const find_case cases[] = {{0x41, 5, 1}, {0x141, 5, 1}, {0xFF, 5, 4}, {-1, 5, 4},
                             {0xFF, 4, -1}, {7, 0, -1}, {8, 5, -1}};
  for (const find_case& c : cases) {
    const void* const found = dos_library::find_byte(bytes, c.value, c.size);
    EXPECT_EQ(found, c.at < 0 ? nullptr : bytes + c.at) << "value " << c.value;
  }
}

int compare_ints(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

struct three_bytes {
  unsigned char key, low, high;
};

int compare_keys(const void* a, const void* b) {
  return static_cast<const three_bytes*>(a)->key - static_cast<const three_bytes*>(b)->key;
}

// qsort: every length to 12, elements of four bytes and of three, against std::sort.
TEST(DosCLibrary, Sort) {
  std::mt19937_64 random(random_seed);
  for (int round = 0; round < random_rounds; ++round) {
    std::vector<int> numbers(random() % 13);
    for (int& n : numbers) n = static_cast<int>(random() % 50) - 10;
    std::vector<int> expected = numbers;
    std::sort(expected.begin(), expected.end());
    dos_library::sort(numbers.data(), numbers.size(), sizeof(int), compare_ints);
    ASSERT_EQ(numbers, expected);

    std::vector<three_bytes> records(random() % 13);
    for (three_bytes& r : records) r = {static_cast<unsigned char>(random() % 8), 1, 2};
    dos_library::sort(records.data(), records.size(), sizeof(three_bytes), compare_keys);
    ASSERT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const three_bytes& a, const three_bytes& b) {
                                 return a.key < b.key;
                               }));
    for (const three_bytes& r : records) ASSERT_TRUE(r.low == 1 && r.high == 2);
  }
}

constexpr std::uint64_t two_to_the_32 = std::uint64_t{1} << 32;
constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();

void expect_unsigned_division(std::uint64_t dividend, std::uint64_t divisor) {
  std::uint64_t remainder = largest;
  const std::uint64_t quotient = dos_library::divide(dividend, divisor, remainder);
  ASSERT_EQ(quotient, dividend / divisor) << dividend << " / " << divisor;
  ASSERT_EQ(remainder, dividend % divisor) << dividend << " % " << divisor;
}

// The division's two paths, by a divisor below 2^32 and by a larger one, at their edges and over
// random dividends of every size, against the host's own division.
TEST(DosCLibrary, DivideUnsigned) {
  const std::uint64_t divisors[] = {1, 2, 10, 1000000000, two_to_the_32 - 1, two_to_the_32,
                                    two_to_the_32 + 1, largest / 2, largest / 2 + 1, largest};
  const std::uint64_t dividends[] = {0, 1, two_to_the_32 - 1, two_to_the_32,
                                     1000000000ULL * 4294967295ULL, largest - 1, largest};
  for (const std::uint64_t divisor : divisors) {
    for (const std::uint64_t dividend : dividends) expect_unsigned_division(dividend, divisor);
  }
  std::mt19937_64 random(random_seed);
  for (int round = 0; round < random_rounds; ++round) {
    const std::uint64_t dividend = random() >> (random() % 64);
    std::uint64_t divisor = random() >> (random() % 64);
    if (divisor == 0) divisor = 1;
    expect_unsigned_division(dividend, divisor);
  }
}

void expect_signed_division(std::int64_t dividend, std::int64_t divisor) {
  std::int64_t remainder = 0;
  const std::int64_t quotient = dos_library::divide_signed(dividend, divisor, remainder);
  ASSERT_EQ(quotient, dividend / divisor) << dividend << " / " << divisor;
  ASSERT_EQ(remainder, dividend % divisor) << dividend << " % " << divisor;
}

// Signed division truncates toward zero, the remainder with the dividend's sign. The smallest
// value divided by -1, which overflows, is left out (the host's division traps there).
TEST(DosCLibrary, DivideSigned) {
  constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t biggest = std::numeric_limits<std::int64_t>::max();
  const std::int64_t values[] = {smallest, smallest + 1, -4294967296, -7, -1, 0, 1, 7,
                                 4294967296, biggest};
  for (const std::int64_t divisor : values) {
    if (divisor == 0) continue;
    for (const std::int64_t dividend : values) {
      if (dividend == smallest && divisor == -1) continue;
      expect_signed_division(dividend, divisor);
    }
  }
  std::mt19937_64 random(random_seed);
  for (int round = 0; round < random_rounds; ++round) {
    const auto dividend = static_cast<std::int64_t>(random() >> (random() % 64) << 1 >> 1) *
                          (random() % 2 != 0 ? -1 : 1);
    auto divisor = static_cast<std::int64_t>(random() >> (random() % 64) << 1 >> 1) *
                   (random() % 2 != 0 ? -1 : 1);
    if (divisor == 0) divisor = 1;
    expect_signed_division(dividend, divisor);
  }
}

}  // namespace
