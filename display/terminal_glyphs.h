// What a terminal whose character set is not UTF-8 receives for code page 437 bytes.
//
// Bytes below 0x80 go as they are. Each upper byte goes as the bytes of its glyph in the
// terminal's character set, or as its ASCII form (cp437_glyphs.h) where the set lacks the glyph.
// A form wider than the glyph (ä as ae) moves the rest of its row to the right; the row takes the
// columns back from its runs of blanks: each blank after the first of a run is left out while
// the row stands right of where the DOS console's would. So the columns after such a run, and a
// row that fills all 80 columns, stay where they were.
#pragma once

#include <cstddef>

// The most bytes that a terminal receives for one upper byte.
constexpr std::size_t longest_terminal_glyph = 4;

// What the terminal receives for one upper byte.
struct terminal_glyph {
  char bytes[longest_terminal_glyph];
  unsigned char size;     // how many of them; 0 while the glyph is not yet known
  unsigned char columns;  // how many columns they take; DOS took one
};

// The upper bytes' glyphs, 0x80 + index, each filled in at its first use.
struct terminal_glyph_table {
  terminal_glyph upper[128];
  // Gives the glyph of an upper byte that the table does not know yet (size 0).
  terminal_glyph (*glyph_of)(unsigned char byte);
};

// Where one device's row stands, carried from one write to the next; zero at the start.
struct row_position {
  std::size_t dos_column;       // where the DOS console's cursor would stand
  std::size_t terminal_column;  // where this terminal's stands: never left of dos_column
  bool after_blank;             // the last byte was a blank
};

// The upper byte's ASCII form as a terminal glyph.
terminal_glyph ascii_terminal_glyph(unsigned char byte);

// Writes what the terminal receives for the bytes to out, which has room for
// longest_terminal_glyph bytes a byte, and returns how many bytes it wrote. The table learns
// the glyph of each upper byte among them that it does not know yet. Tabs stop every 8 columns;
// CR and LF start a row.
std::size_t terminal_bytes(terminal_glyph_table& table, row_position& row,
                           const char* bytes, std::size_t size, char* out);
