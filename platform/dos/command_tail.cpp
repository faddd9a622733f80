// The words of a command line, split as a Windows program's C library splits them.
#include "platform/dos/command_tail.h"

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t split_command_tail(const char* text, std::size_t size, char* storage, char** words) {
  const char* const end = text + size;
  std::size_t count = 0;
  while (true) {
    while (text != end && is_separator(*text)) ++text;
    if (text == end) return count;
    // Counted before its bytes are read, so a bare pair of quotes still yields an empty word.
    words[count++] = storage;
    bool quoted = false;
    // A quote left open takes the rest of the text, blanks included, into this word.
    while (text != end && (quoted || !is_separator(*text))) {
      if (*text != '\\' && *text != '"') {
        *storage++ = *text++;
        continue;
      }
      std::size_t backslashes = 0;
      while (text != end && *text == '\\') {
        ++backslashes;
        ++text;
      }
      if (text == end || *text != '"') {
        // Backslashes before anything but a quote are themselves.
        for (; backslashes > 0; --backslashes) *storage++ = '\\';
        continue;
      }
      // Three backslashes and a quote store one backslash here; the odd one left over makes the
      // quote literal.
      for (std::size_t i = 0; i < backslashes / 2; ++i) *storage++ = '\\';
      if (backslashes % 2 == 1) {
        *storage++ = '"';
      } else if (quoted && end - text > 1 && text[1] == '"') {
        *storage++ = '"';
        // Passes the first quote of the pair, and the shared step below passes the second: "a""b
        // c" gives a"b, then c.
        ++text;
        quoted = false;
      } else {
        quoted = !quoted;
      }
      ++text;
    }
    *storage++ = '\0';
  }
}
