// The bytes for a terminal that is not UTF-8: glyphs of its own set or ASCII forms, rows kept.
#include "display/terminal_glyphs.h"

#include <cstdint>
#include <cstring>

#include "display/cp437_glyphs.h"
#include "base/eight_bytes.h"
#include "base/expects.h"

namespace {

static_assert(longest_ascii_form <= longest_terminal_glyph, "an ASCII form fits a glyph's room");

constexpr std::size_t tab_width = 8;  // the console's tab stops

// The terminal's columns, for the bytes below 0x80 (the words' masks and the byte path use this
// one rule): a byte from the blank to the tilde takes one column; CR and LF start the row; a tab
// moves to the next stop; DEL and the other control bytes take none.
constexpr bool takes_one_column(unsigned char byte) { return byte >= ' ' && byte < 0x7F; }

constexpr std::size_t column_after(unsigned char byte, std::size_t column) {
  if (takes_one_column(byte)) return column + 1;
  if (byte == '\r' || byte == '\n') return 0;
  if (byte == '\t') return (column / tab_width + 1) * tab_width;
  return column;
}

// The top bit of each of the eight bytes (the first in the lowest byte) that does not take one
// column (takes_one_column), and maybe of bytes after one: its lowest is exact (a borrow or carry
// reaches higher bytes only), and it is zero where each byte takes one column.
constexpr std::uint64_t bytes_of_other_columns(std::uint64_t eight) {
  return ((eight - ' ' * low_bits) | (eight + low_bits) | eight) & top_bits;
}

// The mask says of every byte at every place what takes_one_column says of it.
constexpr bool mask_follows_the_rule() {
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    for (unsigned place = 0; place < 8; ++place) {
      const unsigned shift = 8 * place;
      const std::uint64_t letters = 'x' * low_bits & ~(0xFFull << shift);
      const std::uint64_t eight = letters | std::uint64_t{byte} << shift;
      const bool one = takes_one_column(static_cast<unsigned char>(byte));
      const std::uint64_t expected = one ? 0 : 0x80ull << shift;
      if (bytes_of_other_columns(eight) != expected) return false;
    }
  }
  return true;
}
static_assert(mask_follows_the_rule(), "the words' mask and the byte path count columns alike");

// The glyph of an upper byte, learnt at its first use.
const terminal_glyph& glyph_of(terminal_glyph_table& table, unsigned char byte) {
  terminal_glyph& glyph = table.upper[byte - 0x80];
  if (glyph.size == 0) glyph = table.glyph_of(byte);
  TARVEX_EXPECTS(glyph.size > 0 && glyph.columns > 0);
  return glyph;
}

// Writes the glyph; all of its room is copied, the glyph's size counted. Returns where out
// continues.
char* put_glyph(const terminal_glyph& glyph, char* out) {
  std::memcpy(out, glyph.bytes, longest_terminal_glyph);
  return out + glyph.size;
}

// One byte on a row that may stand right of the DOS console's; returns where out continues.
char* show_byte(terminal_glyph_table& table, row_position& row, unsigned char byte,
                char* out) {
  if (byte != ' ' && takes_one_column(byte)) {  // the most common: a printable byte, not blank
    *out++ = static_cast<char>(byte);
    row.dos_column += 1;
    row.terminal_column += 1;
    row.after_blank = false;
    return out;
  }
  const bool blank = byte == ' ';
  if (byte >= 0x80) {
    const terminal_glyph& glyph = glyph_of(table, byte);
    out = put_glyph(glyph, out);
    row.dos_column += 1;
    row.terminal_column += glyph.columns;
  } else if (blank && row.after_blank && row.terminal_column > row.dos_column) {
    row.dos_column += 1;  // a blank given back to the row: not written
  } else {
    *out++ = static_cast<char>(byte);
    row.dos_column = column_after(byte, row.dos_column);
    row.terminal_column = column_after(byte, row.terminal_column);
  }
  row.after_blank = blank;
  return out;
}

// How many of the eight bytes (the first in the lowest byte) go as they are on a row that
// stands right of the DOS console's, each taking one column and giving none back: printable
// ones, none of them the second blank of a run (nor a first one after a blank). The stops' mask
// has the top bit of every byte that stops the run; its lowest is exact, as above.
unsigned bytes_as_they_are_ahead(bool after_blank, std::uint64_t eight) {
  constexpr std::uint64_t low_seven = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t other = eight ^ (' ' * low_bits);  // zero bytes where the blanks are
  const std::uint64_t blanks = ~(((other & low_seven) + low_seven) | other) & top_bits;
  const std::uint64_t blank_before = (blanks << 8) | (after_blank ? 0x80 : 0);
  const std::uint64_t stops = bytes_of_other_columns(eight) | (blanks & blank_before);
  return bytes_before_first_mark(stops);
}

// Where a text's bytes and what the terminal receives for them have got to.
struct shown_text {
  const char* bytes;  // the next byte to show
  const char* end;    // the end of the bytes
  char* out;          // where what the terminal receives for them goes
};

// Shows bytes on a row that stands where the DOS console's does, up to the end or up to a glyph
// wider than one column, after which the row stands right of it. A level row stays level at
// every byte below 0x80 and at every glyph of one column, and every byte below 0x80 goes as it
// is: so the runs of bytes that take one column each go as they are (copy_before_mark).
void show_level_row(terminal_glyph_table& table, row_position& row, shown_text& text) {
  const char* const first = text.bytes;
  std::size_t column = row.dos_column;
  std::size_t widening = 0;  // the columns that a glyph took beyond the DOS console's one
  while (text.bytes != text.end) {
    const std::size_t plain =
        copy_before_mark<bytes_of_other_columns>(first, text.bytes, text.end, text.out);
    text.out += plain;
    text.bytes += plain;
    column += plain;
    if (text.bytes == text.end) break;
    // The byte that stopped the run, and the control bytes right after it (CR LF and a tab).
    auto byte = static_cast<unsigned char>(*text.bytes);
    if (byte >= 0x80) {
      const terminal_glyph& glyph = glyph_of(table, byte);
      text.out = put_glyph(glyph, text.out);
      ++text.bytes;
      column += 1;
      if (glyph.columns > 1) {
        widening = glyph.columns - 1u;
        break;
      }
      continue;
    }
    do {
      *text.out++ = static_cast<char>(byte);
      column = column_after(byte, column);
      ++text.bytes;
    } while (text.bytes != text.end && (byte = static_cast<unsigned char>(*text.bytes)) < ' ');
  }
  row.dos_column = column;
  row.terminal_column = column + widening;
  row.after_blank = text.bytes[-1] == ' ';
}

// Shows bytes on a row that stands right of the DOS console's, up to the end or up to where it
// stands level again. Eight bytes at a time go as one word while each takes one column and
// none of them is given back.
void show_row_ahead(terminal_glyph_table& table, row_position& row, shown_text& text) {
  while (text.bytes != text.end && row.terminal_column != row.dos_column) {
    // A control byte or an upper one, which would stop the word at once, is not tried.
    const auto first = static_cast<unsigned char>(*text.bytes);
    if (first >= ' ' && first < 0x7F && text.end - text.bytes >= 8) {
      const unsigned count = bytes_as_they_are_ahead(row.after_blank, eight_bytes_from(text.bytes));
      if (count > 0) {
        std::memcpy(text.out, text.bytes, 8);
        text.out += count;
        text.bytes += count;
        row.dos_column += count;
        row.terminal_column += count;
        row.after_blank = text.bytes[-1] == ' ';
        continue;
      }
    }
    text.out = show_byte(table, row, first, text.out);
    ++text.bytes;
  }
}

}  // namespace

terminal_glyph ascii_terminal_glyph(unsigned char byte) {
  const text_view form = ascii_form(byte);
  const auto size = static_cast<unsigned char>(form.size);
  terminal_glyph glyph{{}, size, size};
  // The form's whole row, a copy of fixed size: no call of the C library's memcpy
  // (bench/README.md, "Lazy bindings").
  std::memcpy(glyph.bytes, form.bytes, longest_ascii_form);
  return glyph;
}

std::size_t terminal_bytes(terminal_glyph_table& table, row_position& row, const char* bytes,
                           std::size_t size, char* out) {
  shown_text text{bytes, bytes + size, out};
  // Followed in a copy, which the writes through out cannot touch, and stored once at the end;
  // field by field, so that the padding is not copied too.
  row_position at{row.dos_column, row.terminal_column, row.after_blank};
  while (text.bytes != text.end) {
    if (at.terminal_column == at.dos_column) {
      show_level_row(table, at, text);
    } else {
      show_row_ahead(table, at, text);
    }
  }
  row.dos_column = at.dos_column;
  row.terminal_column = at.terminal_column;
  row.after_blank = at.after_blank;
  return static_cast<std::size_t>(text.out - out);
}
