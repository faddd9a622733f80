// The bytes for a terminal that is not UTF-8: glyphs of its own set or ASCII forms, rows kept.
#include "display/terminal_glyphs.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "display/cp437_glyphs.h"
#include "display/eight_bytes.h"
#include "platform/expects.h"

namespace {

static_assert(longest_ascii_form <= longest_terminal_glyph, "an ASCII form fits a glyph's room");

constexpr std::size_t tab_width = 8;  // the console's tab stops

std::size_t next_tab_stop(std::size_t column) { return (column / tab_width + 1) * tab_width; }

// How many of the eight bytes (the first in the lowest byte) go as they are, each taking one
// column and giving none back: printable ones on a row that stands where the DOS console's
// does; on one that stands right of it, none of them the second blank of a run either. Each
// mask below has the top bit of every byte that stops the run; their lowest is exact (a borrow
// or carry reaches higher bytes only), which is all that is read of them.
unsigned bytes_as_they_are(const row_position& row, std::uint64_t eight) {
  constexpr std::uint64_t low_seven = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t below_blank = (eight - ' ' * low_bits) & ~eight & top_bits;
  const std::uint64_t from_delete = ((eight + low_bits) | eight) & top_bits;
  std::uint64_t stops = below_blank | from_delete;
  if (row.terminal_column != row.dos_column) {
    const std::uint64_t other = eight ^ (' ' * low_bits);  // zero bytes where the blanks are
    const std::uint64_t blanks = ~(((other & low_seven) + low_seven) | other) & top_bits;
    stops |= (blanks & (blanks << 8)) | (row.after_blank ? blanks & 0x80 : 0);
  }
  return stops == 0 ? 8 : static_cast<unsigned>(std::countr_zero(stops)) / 8;
}

// One byte on a row that may stand right of the DOS console's; returns where out continues.
char* show_byte(terminal_glyph_table& table, row_position& row, unsigned char byte,
                char* out) {
  if (byte > ' ' && byte < 0x7F) {  // the most common: a printable byte but the blank
    *out++ = static_cast<char>(byte);
    row.dos_column += 1;
    row.terminal_column += 1;
    row.after_blank = false;
    return out;
  }
  const bool blank = byte == ' ';
  if (byte >= 0x80) {
    terminal_glyph& glyph = table.upper[byte - 0x80];
    if (glyph.size == 0) glyph = table.glyph_of(byte);
    TARVEX_EXPECTS(glyph.size > 0);
    std::memcpy(out, glyph.bytes, glyph.size);
    out += glyph.size;
    row.dos_column += 1;
    row.terminal_column += glyph.columns;
  } else if (blank && row.after_blank && row.terminal_column > row.dos_column) {
    row.dos_column += 1;  // a blank given back to the row: not written
  } else {
    *out++ = static_cast<char>(byte);
    if (byte == '\r' || byte == '\n') {
      row.dos_column = 0;
      row.terminal_column = 0;
    } else if (byte == '\t') {
      row.dos_column = next_tab_stop(row.dos_column);
      row.terminal_column = next_tab_stop(row.terminal_column);
    } else if (blank) {
      row.dos_column += 1;
      row.terminal_column += 1;
    }  // other control bytes take no column
  }
  row.after_blank = blank;
  return out;
}

}  // namespace

terminal_glyph ascii_terminal_glyph(unsigned char byte) {
  const text_view form = ascii_form(byte);
  terminal_glyph glyph{};
  std::memcpy(glyph.bytes, form.bytes, form.size);
  glyph.size = static_cast<unsigned char>(form.size);
  glyph.columns = static_cast<unsigned char>(form.size);
  return glyph;
}

[[gnu::noinline]] std::size_t terminal_bytes(terminal_glyph_table& table, row_position& row,
                           const char* bytes, std::size_t size, char* out) {
  char* const start = out;
  const char* const end = bytes + size;
  // Followed in a copy, which the writes through out cannot touch, and stored once at the end.
  row_position at = row;
  while (bytes != end) {
    // Up to eight bytes at a time go as they are, stored as one word: out has room for more.
    // A control byte or an upper one, which would stop the word at once, is not tried.
    const auto first = static_cast<unsigned char>(*bytes);
    if (first >= ' ' && first < 0x7F && end - bytes >= 8) {
      const unsigned count = bytes_as_they_are(at, eight_bytes_from(bytes));
      if (count > 0) {
        std::memcpy(out, bytes, 8);
        out += count;
        bytes += count;
        at.dos_column += count;
        at.terminal_column += count;
        at.after_blank = bytes[-1] == ' ';
        continue;
      }
    }
    out = show_byte(table, at, first, out);
    ++bytes;
  }
  row = at;
  return static_cast<std::size_t>(out - start);
}
