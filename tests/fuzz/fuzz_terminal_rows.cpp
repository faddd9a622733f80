// Fuzzes the rows of a terminal that is not UTF-8 (terminal_bytes) against the rule spelled one
// byte at a time (tests/reference/terminal_rows.h), with the bytes fed in pieces: the pieces give
// the same bytes and the same row as one write, and where no glyph holds a byte below 0x80, those
// bytes come out in their order with only blanks left out.
//
// Input: a byte that makes the glyph table, a byte that counts the cuts (up to 7) and as many
// cut positions, then the bytes written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/terminal_glyphs.h"
#include "tests/reference/terminal_rows.h"

namespace {

std::uint8_t table_seed;

// A made-up glyph of upper bytes alone, 1 to 4 of them, taking 1 or 2 columns.
terminal_glyph made_up_glyph(unsigned char byte) {
  const unsigned mix = (byte * 167u + table_seed * 31u) & 0xFF;
  terminal_glyph glyph{};
  glyph.size = static_cast<unsigned char>(1 + mix % 4);
  glyph.columns = static_cast<unsigned char>(1 + (mix >> 2) % 2);
  for (unsigned i = 0; i < glyph.size; ++i) glyph.bytes[i] = static_cast<char>(0x80 | (byte + i));
  return glyph;
}

// The glyphs as a terminal of ASCII alone has them: forms of up to three letters.
terminal_glyph ascii_glyph(unsigned char byte) { return ascii_terminal_glyph(byte); }

bool uses_ascii_forms() { return (table_seed & 1) != 0; }

[[noreturn]] void fail(const char* what, std::size_t size) {
  std::fprintf(stderr, "terminal rows: %s, for %zu bytes\n", what, size);
  std::abort();
}

bool same_row(const row_position& a, const row_position& b) {
  return a.dos_column == b.dos_column && a.terminal_column == b.terminal_column &&
         a.after_blank == b.after_blank;
}

// Whether the output's bytes below 0x80 are the input's in order, with only blanks left out.
bool only_blanks_left_out(const std::string& in, const std::string& out) {
  std::size_t next = 0;
  for (const char c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) continue;
    while (next < in.size() && (static_cast<unsigned char>(in[next]) >= 0x80 || in[next] != c)) {
      if (static_cast<unsigned char>(in[next]) < 0x80 && in[next] != ' ') return false;
      ++next;
    }
    if (next == in.size()) return false;
    ++next;
  }
  for (; next < in.size(); ++next) {
    if (static_cast<unsigned char>(in[next]) < 0x80 && in[next] != ' ') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  table_seed = data[0];
  const std::size_t cut_count = data[1] % 8;
  if (size < 2 + cut_count) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 2 + cut_count), size - 2 - cut_count);
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < cut_count; ++i) cuts.push_back(data[2 + i] % (bytes.size() + 1));
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(bytes.size());

  terminal_glyph_table for_rule{};
  for_rule.glyph_of = uses_ascii_forms() ? ascii_glyph : made_up_glyph;
  terminal_glyph_table in_pieces = for_rule;
  row_position rule_row{};
  const std::string expected = reference::terminal_rows(for_rule, rule_row, bytes);

  row_position row{};
  std::string shown;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    // Both of the exact size, so that the sanitizer sees any read or write beyond them.
    const std::vector<char> piece(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<char> out(piece.size() * longest_terminal_glyph);
    const std::size_t written = terminal_bytes(in_pieces, row, piece.data(), piece.size(), out.data());
    shown.append(out.data(), written);
    from = cut;
  }
  if (shown != expected) fail("the pieces differ from the rule", bytes.size());
  if (!same_row(row, rule_row)) fail("the row differs from the rule's", bytes.size());
  if (row.terminal_column < row.dos_column) fail("the row stands left of the DOS row", bytes.size());
  if (!uses_ascii_forms() && !only_blanks_left_out(bytes, shown)) {
    fail("a byte below 0x80 other than a blank went missing or out of order", bytes.size());
  }
  return 0;
}
