// The lottery draw: six different numbers out of 1 to 49, seeded by the clock.
#pragma once

#include <cstdint>

// Takes the block for the six numbers from dynamic memory and draws into it; the block is held
// until the end of the run.
void draw_lotto_numbers();

// The draw into a block of six slots: "\n\t" and the six numbers in ascending order, each in a
// field of four. A null block is refused memory: the two refusal texts, and neither the clock
// nor the generator is touched.
void draw_lotto_numbers_into(std::int16_t* slots);

// first − second, saturated at the 16-bit limits so that its sign is always right: negative
// when first is the smaller, 0 when both are equal, positive when first is the larger.
std::int16_t compare_numbers(const std::int16_t& first, const std::int16_t& second);

// The generator of the draw: a 32-bit linear congruential state.
struct lotto_generator {
  std::uint32_t state;
};

// Seeding sets the state to the seed; its upper 16 bits become 0.
constexpr lotto_generator seeded_lotto_generator(std::uint16_t seed) { return {seed}; }

// One step: state × 214013 + 2531011 modulo 2^32; yields bits 16 to 30, a number from 0 to 32767.
constexpr std::uint16_t next_lotto_random(lotto_generator& generator) {
  generator.state = generator.state * 214013u + 2531011u;
  return static_cast<std::uint16_t>((generator.state >> 16) & 0x7FFFu);
}

// The six slots in drawing order: slot i takes the first draw that differs from slots 0 to
// i − 1. Gives the number of generator steps it took (six plus one per redraw).
unsigned fill_lotto_slots(std::int16_t* slots, lotto_generator& generator);

#if defined(TARVEX_IN_MEMORY_RUNS)
// Gives back the block of the last draw, as the end of a process would, before the next run in
// the same process.
void reset_lotto();
#endif
