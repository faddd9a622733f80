// The lottery draw with its clock-seeded generator.
#include "calc/lotto.h"

#include <cstdlib>

#include "numeric/format_integer.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace {

constexpr unsigned slot_count = 6;
constexpr std::int16_t highest_number = 49;  // numbers run from 1 to 49
// The field of "%4d": three blanks before a one-digit number, two before a two-digit one.
constexpr unsigned number_width = 4;

// Both live for the whole run: the block is never given back, and the generator is seeded once.
// The pointer is never read again, so an optimiser would drop it and lose the block; kept, the
// block stays reachable until the end of the run, as leak checkers expect.
[[gnu::used]] std::int16_t* lotto_block;
lotto_generator generator;

// One generator step, modulo 49, plus 1: a number from 1 to 49.
std::int16_t draw_number(lotto_generator& g) {
  return static_cast<std::int16_t>(next_lotto_random(g) % highest_number + 1);
}

bool is_taken(const std::int16_t* slots, unsigned filled, std::int16_t number) {
  for (unsigned i = 0; i < filled; ++i) {
    if (slots[i] == number) return true;
  }
  return false;
}

// The sort's comparison, passed on to compare_numbers.
int compare_slots(const void* first, const void* second) {
  return compare_numbers(*static_cast<const std::int16_t*>(first),
                         *static_cast<const std::int16_t*>(second));
}

}  // namespace

std::int16_t compare_numbers(const std::int16_t& first, const std::int16_t& second) {
  const int difference = int{first} - int{second};
  if (difference > INT16_MAX) return INT16_MAX;
  if (difference < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(difference);
}

unsigned fill_lotto_slots(std::int16_t* slots, lotto_generator& g) {
  unsigned steps = 0;
  for (unsigned i = 0; i < slot_count; ++i) {
    std::int16_t number = draw_number(g);
    ++steps;
    while (is_taken(slots, i, number)) {
      number = draw_number(g);
      ++steps;
    }
    slots[i] = number;
  }
  return steps;
}

void draw_lotto_numbers_into(std::int16_t* slots) {
  // Refused memory: the two texts, nothing else.
  if (slots == nullptr) {
    console_write(console_stream::error, "\n\tDiese Verarbeitung ist derzeit nicht möglich : "_cp437);
    console_write(console_stream::error, "\n\tZuwenig Speicherplatz !"_cp437);
    return;
  }
  // The numbers start on a new, indented row.
  console_write(console_stream::error, "\n\t"_cp437);
  // The seed is the low 16 bits of the clock reading.
  generator = seeded_lotto_generator(static_cast<std::uint16_t>(
      static_cast<std::uint32_t>(clock_seconds()) & 0xFFFFu));
  // The draw: in slot order, then sorted ascending.
  fill_lotto_slots(slots, generator);
  std::qsort(slots, slot_count, sizeof *slots, compare_slots);
  // Six fields of four, nothing between them.
  for (unsigned i = 0; i < slot_count; ++i) {
    console_write(console_stream::error, format_integer(slots[i], number_width).view());
  }
}

void draw_lotto_numbers() {
  // A run draws at most once; a process that draws again (a test) reuses the block it holds.
  if (lotto_block == nullptr) {
    lotto_block = static_cast<std::int16_t*>(std::malloc(slot_count * sizeof *lotto_block));
  }
  draw_lotto_numbers_into(lotto_block);
}

#if defined(TARVEX_IN_MEMORY_RUNS)
void reset_lotto() {
  std::free(lotto_block);
  lotto_block = nullptr;
  generator = lotto_generator{};
}
#endif
