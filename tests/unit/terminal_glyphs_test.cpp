// What a terminal that is not UTF-8 receives: glyphs of its set or ASCII forms, and the blanks
// that a wider form takes back from its row so that columns and full rows keep their places.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "display/terminal_glyphs.h"
#include "tests/reference/terminal_rows.h"

namespace {

// Every upper byte as its ASCII form: a terminal of ASCII alone.
terminal_glyph_table ascii_table() {
  terminal_glyph_table table{};
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    table.upper[byte - 0x80] = ascii_terminal_glyph(static_cast<unsigned char>(byte));
  }
  return table;
}

// ISO-8859-1's umlauts in place of theirs: a terminal whose set has the letters.
terminal_glyph_table latin1_table() {
  terminal_glyph_table table = ascii_table();
  const unsigned char letters[][2] = {{0x84, 0xE4}, {0x94, 0xF6}, {0x81, 0xFC}, {0xE1, 0xDF}};
  for (const auto& letter : letters) {
    table.upper[letter[0] - 0x80] = {{static_cast<char>(letter[1])}, 1, 1};
  }
  return table;
}

std::string shown(terminal_glyph_table table, const std::vector<std::string>& writes) {
  row_position row{};
  std::string all;
  for (const std::string& bytes : writes) {
    std::string out(bytes.size() * longest_terminal_glyph, '\0');
    out.resize(terminal_bytes(table, row, bytes.data(), bytes.size(), out.data()));
    all += out;
  }
  return all;
}

struct row_case {
  const char* what;
  std::vector<std::string> writes;  // one device's writes in their order
  std::string ascii;                // what a terminal of ASCII alone receives
  std::string latin1;               // what one with the letters receives
};

const std::string help_last_line =
    "\r\nWeitere Funktionen k\x94nnen auf Anfrage implementiert werden." + std::string(21, ' ');
// The help's row of 80 characters that names the version (TARVEX_VERSION, the project's).
const std::string maker_line =
    "tarvex " TARVEX_VERSION
    " - Rechner f\x81r die Kommandozeile - (c) 2026 die tarvex-Entwickler   ";

const row_case row_cases[] = {
    {"a widened word", {"Fakult\x84t"}, "Fakultaet", "Fakult\xE4t"},
    {"a single blank after it stays", {"f\x81r die"}, "fuer die", "f\xFCr die"},
    {"a run of blanks gives the column back", {"k\x94nnen   x"}, "koennen  x", "k\xF6nnen   x"},
    {"the first blank of a run stays", {"\x84\x84\x84  x"}, "aeaeae x", "\xE4\xE4\xE4  x"},
    {"what a run cannot give, the next one does",
     {"\x84\x84\x84  x   y   z"}, "aeaeae x y   z", "\xE4\xE4\xE4  x   y   z"},
    {"blanks before the widening stay", {"/?  f\x81r"}, "/?  fuer", "/?  f\xFCr"},
    {"a new row starts even", {"\x84\r\n  x", "\x84\n  x"}, "ae\r\n  xae\n  x",
     "\xE4\r\n  x\xE4\n  x"},
    {"a tab within its stop takes the widening", {"\x84\t  x"}, "ae\t  x", "\xE4\t  x"},
    {"a tab past a stop moves the row a stop on", {"12345\x84\x84\t   x"}, "12345aeae\t x",
     "12345\xE4\xE4\t   x"},
    {"control bytes take no column", {"\x84\a  x"}, "ae\a x", "\xE4\a  x"},
    {"the row carries from one write to the next", {"k\x94nnen ", "  x"}, "koennen  x",
     "k\xF6nnen   x"},
    {"two ss and two blanks given back", {"einschlie\xE1lich \xE1   !"}, "einschliesslich ss !",
     "einschlie\xDFlich \xDF   !"},
    {"the no-break space is a glyph, not a blank", {"\x84\xFF\xFF x"}, "ae   x",
     "\xE4   x"},
    {"the lowest upper byte on a row ahead is a glyph", {"\x84\x80x"}, "aeCx", "\xE4" "Cx"},
    // Rows longer than a word of eight bytes, whose columns are counted a word at a time.
    {"a widening at a stop's last column after a long level row, then a tab",
     {"\r\n0123456789abcd\x84\tx         y"}, "\r\n0123456789abcdae\tx y",
     "\r\n0123456789abcd\xE4\tx         y"},
    {"a widening after sixteen bytes and a run of blanks", {"0123456789abcdef\x84  x  y"},
     "0123456789abcdefae x  y", "0123456789abcdef\xE4  x  y"},
    {"sixteen bytes at once, then a widening at a stop's last column and a tab",
     {"0123456789abcdef012345\x84\tx         y"}, "0123456789abcdef012345ae\tx y",
     "0123456789abcdef012345\xE4\tx         y"},
    {"the last bytes of a long write, and the row carried on", {"Weitere Funktionen k\x94nnen", "  x"},
     "Weitere Funktionen koennen x", "Weitere Funktionen k\xF6nnen  x"},
    {"a control byte and DEL take no column in a long row", {"abcdefgh\a\x7Fijklmnop\x84\t x"},
     "abcdefgh\a\x7Fijklmnopae\t x", "abcdefgh\a\x7Fijklmnop\xE4\t x"},
};

TEST(TerminalGlyphs, Rows) {
  const terminal_glyph_table ascii = ascii_table();
  const terminal_glyph_table latin1 = latin1_table();
  for (const row_case& c : row_cases) {
    EXPECT_EQ(shown(ascii, c.writes), c.ascii) << c.what;
    EXPECT_EQ(shown(latin1, c.writes), c.latin1) << c.what;
  }
}

// The help's two rows of 80 characters stay 80 wide in ASCII, so that each still fills its row
// exactly as on the DOS console.
TEST(TerminalGlyphs, FullRowsStayFull) {
  const terminal_glyph_table ascii = ascii_table();
  const std::string last = shown(ascii, {help_last_line});
  EXPECT_EQ(last, "\r\nWeitere Funktionen koennen auf Anfrage implementiert werden." +
                      std::string(20, ' '));
  EXPECT_EQ(last.size() - 2, 80u);
  const std::string maker = shown(ascii, {maker_line});
  EXPECT_EQ(maker, "tarvex " TARVEX_VERSION
                   " - Rechner fuer die Kommandozeile - (c) 2026 die tarvex-Entwickler  ");
  EXPECT_EQ(maker.size(), 80u);
}

// Every lower byte goes as it is; no upper byte reaches a terminal of ASCII alone.
TEST(TerminalGlyphs, EveryByte) {
  std::string lower;
  for (unsigned byte = 1; byte < 0x80; ++byte) lower += static_cast<char>(byte);
  EXPECT_EQ(shown(ascii_table(), {lower}), lower);
  std::string upper;
  for (unsigned byte = 0x80; byte < 0x100; ++byte) upper += static_cast<char>(byte);
  for (const char c : shown(ascii_table(), {upper})) {
    EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
  }
}

// Texts of the bytes that matter to a row, as the slow reference writes them: in pieces, on a
// terminal of ASCII alone and on one with the letters.
TEST(TerminalGlyphs, AsTheReferenceOneByteAtATime) {
  // Mostly letters, so that runs of eight and sixteen that go at once come up.
  const std::string alphabet =
      std::string("abcdefghijklmnopqrstuvwxyz.  \t\r\n\a\x7F") + "\x84\x94\xE1\xFF\xAB";
  std::mt19937 random(20261231);
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 160, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::vector<std::string> writes;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = 1 + random() % (text.size() - at);
      writes.push_back(text.substr(at, piece));
      at += piece;
    }
    for (terminal_glyph_table table : {ascii_table(), latin1_table()}) {
      terminal_glyph_table for_reference = table;
      row_position reference_row{};
      const std::string expected = reference::terminal_rows(for_reference, reference_row, text);
      EXPECT_EQ(shown(table, writes), expected) << "round " << round;
    }
  }
}

}  // namespace
