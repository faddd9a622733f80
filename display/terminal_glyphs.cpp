// The bytes for a terminal that is not UTF-8: glyphs of its own set or ASCII forms, rows kept.
#include "display/terminal_glyphs.h"

#include <cstring>

#include "display/cp437_glyphs.h"
#include "platform/expects.h"

namespace {

static_assert(longest_ascii_form <= longest_terminal_glyph, "an ASCII form fits a glyph's room");

constexpr std::size_t tab_width = 8;  // the console's tab stops

std::size_t next_tab_stop(std::size_t column) { return (column / tab_width + 1) * tab_width; }

}  // namespace

terminal_glyph ascii_terminal_glyph(unsigned char byte) {
  const text_view form = ascii_form(byte);
  terminal_glyph glyph{};
  std::memcpy(glyph.bytes, form.bytes, form.size);
  glyph.size = static_cast<unsigned char>(form.size);
  glyph.columns = static_cast<unsigned char>(form.size);
  return glyph;
}

std::size_t terminal_bytes(const terminal_glyph_table& table, row_position& row,
                           const char* bytes, std::size_t size, char* out) {
  char* const start = out;
  for (const char* const end = bytes + size; bytes != end; ++bytes) {
    const auto byte = static_cast<unsigned char>(*bytes);
    const bool blank = byte == ' ';
    if (byte >= 0x80) {
      const terminal_glyph& glyph = table.upper[byte - 0x80];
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
      } else if (byte >= ' ' && byte < 0x7F) {
        row.dos_column += 1;
        row.terminal_column += 1;
      }  // other control bytes take no column
    }
    row.after_blank = blank;
  }
  return static_cast<std::size_t>(out - start);
}
