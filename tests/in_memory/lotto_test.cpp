// The lottery draw as a run sees it: the row that each clock reading's seed writes (redraws,
// ordering, fields), every seed's six numbers, the one block of memory, and its refusal.
#include "calc/lotto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

// What one draw writes on standard error, with the clock reading `reading` and its memory
// granted or refused.
std::string draw_written(std::int32_t reading, bool memory_refused = false) {
  console_flush_all();  // the end of the draw before
  reset_memory_devices(false, false);
  script_clock(reading, 0);
  script_memory(memory_refused);
  draw_lotto_numbers();
  console_flush_all();
  const text_view written = memory_device_bytes(output_device::standard_error);
  return {written.bytes, written.size};
}

std::string row(int a, int b, int c, int d, int e, int f) {
  char text[64];
  std::snprintf(text, sizeof text, "\r\n\t%4d%4d%4d%4d%4d%4d", a, b, c, d, e, f);
  return text;
}

struct draw_case {
  std::int32_t reading;  // the clock; its low 16 bits are the seed
  std::string written;
};

const draw_case draw_cases[] = {
    {0, row(22, 27, 36, 37, 38, 39)},  // slots 39 27 22 37 36 38
    {1, row(11, 14, 41, 42, 44, 45)},  // slots 42 44 14 41 11 45: the generator gave 41, 18467, ...
    {5, row(6, 16, 22, 25, 29, 48)},   // slot 2 first draws 6, the number of slot 0
    {137, row(5, 8, 15, 17, 41, 46)},  // slot 5 draws 41 (slot 4), then 17 (slot 3), then 15
    {65535, row(4, 10, 36, 37, 46, 49)},  // the highest number, 49; the whole 16-bit seed
    // only the low 16 bits seed the draw: the upper half and the sign change nothing
    {0x10000 + 137, row(5, 8, 15, 17, 41, 46)},
    {-0x10000 + 1, row(11, 14, 41, 42, 44, 45)},
    {INT32_MIN, row(22, 27, 36, 37, 38, 39)},
};

TEST(DrawLottoNumbers, WritesTheSortedDrawOfTheClockSeed) {
  for (const draw_case& c : draw_cases) {
    EXPECT_EQ(draw_written(c.reading), c.written) << "clock reading " << c.reading;
    EXPECT_EQ(clock_readings_taken(), 1u) << "clock reading " << c.reading;
  }
}

// The block is the run's one request of memory, six 16-bit slots.
TEST(DrawLottoNumbers, TakesOneBlockOfTwelveBytes) {
  draw_written(1);
  std::size_t count = 0;
  const std::size_t* sizes = memory_requests(count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(sizes[0], 12u);
}

TEST(DrawLottoNumbers, RefusedMemoryWritesOnlyItsTwoTexts) {
  EXPECT_EQ(draw_written(1, true),
            "\r\n\tDiese Verarbeitung ist derzeit nicht m\x94glich : \r\n\tZuwenig Speicherplatz !");
  EXPECT_EQ(clock_readings_taken(), 0u);
}

// Every seed draws six different numbers from 1 to 49, in ascending order, each in a field of
// four.
TEST(DrawLottoNumbers, EverySeedDrawsSixDifferentNumbersInOrder) {
  for (std::int32_t seed = 0; seed <= 0xFFFF; ++seed) {
    const std::string written = draw_written(seed);
    int numbers[6] = {};
    char end = 0;
    ASSERT_EQ(written.size(), 3u + 6 * 4) << "seed " << seed;
    ASSERT_EQ(std::sscanf(written.c_str(), "\r\n\t%4d%4d%4d%4d%4d%4d%c", &numbers[0], &numbers[1],
                          &numbers[2], &numbers[3], &numbers[4], &numbers[5], &end),
              6)
        << "seed " << seed;
    ASSERT_TRUE(numbers[0] >= 1 && numbers[5] <= 49) << "seed " << seed;
    for (int i = 1; i < 6; ++i) ASSERT_LT(numbers[i - 1], numbers[i]) << "seed " << seed;
  }
}

}  // namespace
