// The lottery draw: its generator, the drawing with redraws, the ordering and the written row.
#include "calc/lotto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "error_stream_capture.h"
#include "platform/clock.h"

namespace {

using six_numbers = std::array<std::int16_t, 6>;

struct generator_case {
  std::uint16_t seed;
  std::array<std::uint16_t, 8> first_steps;
};

const generator_case generator_cases[] = {
    {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}},
    {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}},
    {5, {54, 28693, 12255, 24449, 27660, 31430, 23927, 17649}},
    {137, {486, 5691, 11029, 22311, 12927, 25471, 8787, 24465}},
    // the whole seed is used, and the state's upper half starts at 0
    {65535, {17440, 23604, 14611, 31702, 3417, 22935, 2042, 17198}},
};

TEST(LottoGenerator, FirstSteps) {
  for (const generator_case& c : generator_cases) {
    lotto_generator generator = seeded_lotto_generator(c.seed);
    for (std::uint16_t expected : c.first_steps) {
      EXPECT_EQ(next_lotto_random(generator), expected) << "seed " << c.seed;
    }
  }
}

struct draw_case {
  std::uint16_t seed;
  six_numbers slots;  // in drawing order
  unsigned steps;     // six plus one per redraw
};

const draw_case draw_cases[] = {
    {0, {39, 27, 22, 37, 36, 38}, 6},
    {1, {42, 44, 14, 41, 11, 45}, 6},
    {5, {6, 29, 48, 25, 22, 16}, 7},      // slot 2 first draws 6, the number of slot 0
    {137, {46, 8, 5, 17, 41, 15}, 8},     // slot 5 draws 41 (slot 4), then 17 (slot 3)
    {65535, {46, 36, 10, 49, 37, 4}, 6},  // the highest number, 49, in slot 3
};

TEST(FillLottoSlots, Draws) {
  for (const draw_case& c : draw_cases) {
    lotto_generator generator = seeded_lotto_generator(c.seed);
    six_numbers slots{};
    EXPECT_EQ(fill_lotto_slots(slots.data(), generator), c.steps) << "seed " << c.seed;
    EXPECT_EQ(slots, c.slots) << "seed " << c.seed;
  }
}

// Every seed gives six different numbers from 1 to 49.
TEST(FillLottoSlots, EverySeedDrawsSixDifferentNumbers) {
  for (unsigned seed = 0; seed <= 0xFFFF; ++seed) {
    lotto_generator generator = seeded_lotto_generator(static_cast<std::uint16_t>(seed));
    six_numbers slots{};
    fill_lotto_slots(slots.data(), generator);
    six_numbers sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_TRUE(sorted.front() >= 1 && sorted.back() <= 49) << "seed " << seed;
    ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "seed " << seed;
  }
}

struct compare_case {
  std::int16_t first, second, difference;
};

const compare_case compare_cases[] = {
    {1, 49, -48}, {49, 1, 48}, {17, 17, 0},
    // far apart: saturated, so the sign stays right
    {-32768, 32767, -32768}, {32767, -32768, 32767}, {-32768, 1, -32768}, {32767, -1, 32767},
};

TEST(CompareNumbers, Table) {
  for (const compare_case& c : compare_cases) {
    EXPECT_EQ(compare_numbers(c.first, c.second), c.difference) << c.first << " - " << c.second;
  }
}

TEST(DrawLottoNumbers, RefusedMemoryWritesOnlyItsTwoTexts) {
  EXPECT_EQ(captured_error([] { draw_lotto_numbers_into(nullptr); }),
            "\r\n\tDiese Verarbeitung ist derzeit nicht m\x94glich : \r\n\tZuwenig Speicherplatz !");
}

// The row that the draw of this clock reading writes: "\r\n\t", then six fields of four.
std::string row_of_reading(std::int32_t reading) {
  lotto_generator generator = seeded_lotto_generator(static_cast<std::uint16_t>(reading & 0xFFFF));
  six_numbers slots{};
  fill_lotto_slots(slots.data(), generator);
  std::sort(slots.begin(), slots.end());
  char row[64];
  std::snprintf(row, sizeof row, "\r\n\t%4d%4d%4d%4d%4d%4d", slots[0], slots[1], slots[2],
                slots[3], slots[4], slots[5]);
  return row;
}

// One draw, seeded by the clock's low 16 bits. It reads the clock between the test's two
// readings, which a change of second can part: its row is the one of either reading. (Drawing
// again until both agreed took a second block while the first stayed with the run.)
TEST(DrawLottoNumbers, WritesTheSortedDrawOfTheClockSeed) {
  const std::int32_t before = clock_seconds();
  const std::string written = captured_error([] { draw_lotto_numbers(); });
  const std::int32_t after = clock_seconds();
  if (before == after) {
    EXPECT_EQ(written, row_of_reading(before));
  } else {
    EXPECT_TRUE(written == row_of_reading(before) || written == row_of_reading(after))
        << written << " is the draw of neither " << before << " nor " << after;
  }
}

}  // namespace
