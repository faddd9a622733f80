// The lottery draw with its clock-seeded generator.
#include "calc/lotto.h"

#include <cstdint>
#include <cstdlib>

#include "numeric/format_integer.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace {

constexpr unsigned slot_count = 6;
constexpr std::int16_t highest_number = 49;  // numbers run from 1 to 49
// The field of "%4d": three blanks before a one-digit number, two before a two-digit one.
constexpr unsigned number_width = 4;

// The generator of the draw: a 32-bit linear congruential state. Seeding sets the state to the
// seed, so that its upper 16 bits are 0.
struct lotto_generator {
  std::uint32_t state;
};

// One step: state × 214013 + 2531011 modulo 2^32; yields bits 16 to 30, a number from 0 to 32767.
std::uint16_t next_random(lotto_generator& g) {
  g.state = g.state * 214013u + 2531011u;
  return static_cast<std::uint16_t>((g.state >> 16) & 0x7FFFu);
}

// One generator step, modulo 49, plus 1: a number from 1 to 49.
std::int16_t draw_number(lotto_generator& g) {
  return static_cast<std::int16_t>(next_random(g) % highest_number + 1);
}

bool is_taken(const std::int16_t* slots, unsigned filled, std::int16_t number) {
  for (unsigned i = 0; i < filled; ++i) {
    if (slots[i] == number) return true;
  }
  return false;
}

// The six slots in drawing order: slot i takes the first draw that differs from slots 0 to i − 1.
void fill_slots(std::int16_t* slots, lotto_generator& g) {
  for (unsigned i = 0; i < slot_count; ++i) {
    std::int16_t number = draw_number(g);
    while (is_taken(slots, i, number)) number = draw_number(g);
    slots[i] = number;
  }
}

// first − second: negative, 0 or positive as first is the smaller, equal or the larger. With
// numbers from 1 to 49 the difference never leaves the 16-bit range.
std::int16_t compare_numbers(const std::int16_t& first, const std::int16_t& second) {
  return static_cast<std::int16_t>(first - second);
}

// The sort's comparison, passed on to compare_numbers.
int compare_slots(const void* first, const void* second) {
  return compare_numbers(*static_cast<const std::int16_t*>(first),
                         *static_cast<const std::int16_t*>(second));
}

}  // namespace

void draw_lotto_numbers() {
  void* const block = memory_for_run(slot_count * sizeof(std::int16_t));
  auto* const slots = static_cast<std::int16_t*>(block);
  // Refused memory: the two texts, nothing else.
  if (slots == nullptr) {
    console_write(console_stream::error, "\n\tDiese Verarbeitung ist derzeit nicht möglich : "_cp437);
    console_write(console_stream::error, "\n\tZuwenig Speicherplatz !"_cp437);
    return;
  }
  // The numbers start on a new, indented row.
  console_write(console_stream::error, "\n\t"_cp437);
  // The seed is the low 16 bits of the clock reading.
  lotto_generator generator{static_cast<std::uint32_t>(clock_seconds()) & 0xFFFFu};
  // The draw: in slot order, then sorted ascending.
  fill_slots(slots, generator);
  std::qsort(slots, slot_count, sizeof *slots, compare_slots);
  // Six fields of four, nothing between them.
  for (unsigned i = 0; i < slot_count; ++i) {
    console_write(console_stream::error, format_integer(slots[i], number_width).view());
  }
}
