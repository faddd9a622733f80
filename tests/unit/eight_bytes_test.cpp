// copy_before_mark against a copy one byte at a time: the run it copies, the bytes it stores
// ahead of the run and, for the last eight, over the bytes before it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "base/eight_bytes.h"

namespace {

// The marked bytes of the three word tricks: a line feed, an upper byte, and every byte that
// does not take one column (a control byte, DEL, an upper byte).
bool is_line_feed(unsigned char byte) { return byte == '\n'; }
bool is_upper(unsigned char byte) { return byte >= 0x80; }
bool takes_no_one_column(unsigned char byte) { return byte < ' ' || byte >= 0x7F; }

// A mark that sets the top bit of each marked byte, the first in the lowest byte; the loose one
// also of every byte after the first marked one, as far as a mark may go.
template <bool (*marked)(unsigned char)>
std::uint64_t exact_marks(std::uint64_t eight) {
  std::uint64_t marks = 0;
  for (unsigned place = 0; place < 8; ++place) {
    if (marked(static_cast<unsigned char>(eight >> 8 * place))) marks |= 0x80ull << 8 * place;
  }
  return marks;
}

template <bool (*marked)(unsigned char)>
std::uint64_t loose_marks(std::uint64_t eight) {
  const std::uint64_t exact = exact_marks<marked>(eight);
  const std::uint64_t lowest = exact & (0 - exact);
  return exact == 0 ? 0 : top_bits & ~(lowest - 1);
}

// What a caller has put before the run: each byte from the text's start as it is, each marked
// one as two bytes of its own, so that a word stored back over a marked byte's place shows.
template <bool (*marked)(unsigned char)>
std::string put_before(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    if (marked(static_cast<unsigned char>(c))) {
      out += "##";
    } else {
      out += c;
    }
  }
  return out;
}

// Copies text[from..] into a room whose bytes before it hold what the caller put for
// text[..from], with guard bytes around them, and checks it against the reference. Unmarked
// bytes lie before the text, where nothing may be read as its own.
template <bool (*marked)(unsigned char), std::uint64_t (*marks)(std::uint64_t)>
void check_copy(const std::string& text, std::size_t from) {
  std::size_t expected = 0;
  while (from + expected < text.size() &&
         !marked(static_cast<unsigned char>(text[from + expected]))) {
    ++expected;
  }
  const std::string lead(8, 'a');
  const std::string source = lead + text;
  const char* const start = source.data() + lead.size();
  const std::string guard(16, '\x5A');
  const std::string before = guard + put_before<marked>(text.substr(0, from));
  const std::size_t room = text.size() - from;
  std::string out = before + std::string(room, '\0') + guard;
  const std::size_t copied =
      copy_before_mark<marks>(start, start + from, start + text.size(), out.data() + before.size());
  const std::string where =
      "text of " + std::to_string(text.size()) + " bytes, from " + std::to_string(from);
  ASSERT_EQ(copied, expected) << where;
  EXPECT_EQ(out.substr(0, before.size()), before) << where << ": the bytes before the room";
  EXPECT_EQ(out.substr(before.size(), copied), text.substr(from, copied)) << where;
  EXPECT_EQ(out.substr(before.size() + room), guard) << where << ": past the room";
}

template <bool (*marked)(unsigned char)>
void check_both_marks(const std::string& text, std::size_t from) {
  check_copy<marked, exact_marks<marked>>(text, from);
  check_copy<marked, loose_marks<marked>>(text, from);
}

// Every length to 64, from every place of the first nine, over random texts of every byte value;
// half of them with few marked bytes, so that long runs come up.
TEST(CopyBeforeMark, AsTheReferenceOneByteAtATime) {
  std::mt19937 random(20270102);
  for (int round = 0; round < 60; ++round) {
    for (std::size_t size = 0; size <= 64; ++size) {
      std::string text(size, '\0');
      for (char& c : text) {
        const bool any = round % 2 == 0 || random() % 16 == 0;
        c = static_cast<char>(any ? random() % 256 : 'a' + random() % 26);
      }
      for (std::size_t from = 0; from <= size && from < 9; ++from) {
        check_both_marks<is_line_feed>(text, from);
        check_both_marks<is_upper>(text, from);
        check_both_marks<takes_no_one_column>(text, from);
      }
    }
  }
}

// Each byte value at each place of a run of 64 unmarked bytes, and the last eight's overlap
// after a marked byte in each of the eight places before them.
TEST(CopyBeforeMark, EveryByteAtEveryPlace) {
  for (unsigned value = 0; value < 0x100; ++value) {
    for (std::size_t place = 0; place < 64; ++place) {
      std::string text(64, 'a');
      text[place] = static_cast<char>(value);
      for (const std::size_t from : {std::size_t{0}, place, place + 1}) {
        if (from > text.size()) continue;
        check_both_marks<is_line_feed>(text, from);
        check_both_marks<is_upper>(text, from);
        check_both_marks<takes_no_one_column>(text, from);
      }
    }
  }
}

}  // namespace
