// The rows of a terminal that is not UTF-8 (display/terminal_glyphs.h), one byte at a time: the
// slow reference of the tests, kept apart from the program's words of eight bytes.
#pragma once

#include <string>

#include "display/terminal_glyphs.h"

namespace reference {

inline std::string terminal_rows(terminal_glyph_table& table, row_position& row,
                                 const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const bool blank = byte == ' ';
    if (byte >= 0x80) {
      terminal_glyph& glyph = table.upper[byte - 0x80];
      if (glyph.size == 0) glyph = table.glyph_of(byte);
      out.append(glyph.bytes, glyph.size);
      row.dos_column += 1;
      row.terminal_column += glyph.columns;
    } else if (blank && row.after_blank && row.terminal_column > row.dos_column) {
      row.dos_column += 1;
    } else {
      out += c;
      if (byte == '\r' || byte == '\n') {
        row.dos_column = row.terminal_column = 0;
      } else if (byte == '\t') {
        row.dos_column = (row.dos_column / 8 + 1) * 8;
        row.terminal_column = (row.terminal_column / 8 + 1) * 8;
      } else if (byte >= ' ' && byte < 0x7F) {
        row.dos_column += 1;
        row.terminal_column += 1;
      }
    }
    row.after_blank = blank;
  }
  return out;
}

}  // namespace reference
