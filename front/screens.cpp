// The usage and help screens, each text one formatted write, in code page 437.
#include "front/screens.h"

#include <cstddef>

#include "platform/console.h"

namespace {

// Two line feeds, then one full row of an 80-column console naming the program and its version.
constexpr text_view maker_line =
    "\n\ntarvex " TARVEX_VERSION " - Rechner für die Kommandozeile - (c) 2026 die tarvex-Entwickler   "_cp437;
static_assert(maker_line.size == 2 + 80, "the maker's line fills exactly one 80-column row");

// A text's length, counted here: the C library's strlen would cost the run its lazy binding
// (bench/README.md, "Lazy bindings").
// The compiler turns the plain loop into a call of it; the empty asm, which may change the
// count as far as the compiler knows, keeps the loop a loop.
std::size_t length_of(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') {
    ++length;
    __asm__("" : "+r"(length));
  }
  return length;
}

}  // namespace

exit_code show_usage() {
  console_write(console_stream::output, "\a"_cp437);
  console_write(console_stream::error, "\nSyntax: tarvex Zahl1 (+, -, *, /, ...) Zahl2"_cp437);
  console_write(console_stream::error, "\noder  : tarvex Zahl [f][!], tarvex L"_cp437);
  console_write(console_stream::error, "\noder  : tarvex /?  für weitere Information.\n"_cp437);
  return exit_code::usage;
}

exit_code show_help(const char* program_name) {
  constexpr console_stream err = console_stream::error;
  // Argument 0 is put in as it stands: its bytes are text, never a format.
  console_write(err, "Mit "_cp437, text_view{program_name, length_of(program_name)},
                " können auf der DOS-Ebene kleine Rechenaufgaben"_cp437);
  console_write(err, "\nmit 2 Zahlen durchgeführt werden."_cp437);
  console_write(err, "\n\nFolgende Rechenoperationen sind möglich:"_cp437);
  console_write(err, "\n\n\t Operator   durchgeführte Operation"_cp437);
  console_write(err, "\n\n\t     +        Addition"_cp437);
  console_write(err, "\n\t     -        Subtraktion"_cp437);
  console_write(err, "\n\t     *        Multiplikation"_cp437);
  console_write(err, "\n\t   : od. /    Division"_cp437);
  console_write(err, "\n\t     **       Potenz (a hoch b) "_cp437);
  console_write(err, "\n\t     ::       Wurzel (a. Wurzel von b)"_cp437);
  console_write(err, "\n\t     !        Fakultät"_cp437);
  console_write(err, "\n\t     f        Fibunacci-Zahl"_cp437);
  console_write(err, "\n\t     l        errechnet 6 Lottozahlen"_cp437);
  console_write(err, "\n\nSyntax: tarvex Zahl1 (+, -, ...) [Zahl2][f][!]"_cp437);
  console_write(err, maker_line);
  console_write(err,
                "\nWeitere Funktionen können auf Anfrage implementiert werden.                     "_cp437);
  return exit_code::help;
}
