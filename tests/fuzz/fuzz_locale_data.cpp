// Fuzzes the reading of compiled locale data (display/locale_data.h): the input is one file,
// read both as a locale's character-type data and as a locale archive. No read goes past the
// file's end, a set's name is given only with its end inside the room, a glyph takes 0, 1 or 2
// columns, and a locale found in the archive lies inside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "display/locale_data.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "locale data: %s\n", what);
  std::abort();
}

struct input {
  const std::uint8_t* data;
  std::size_t size;
};

bool read_input(const void* source, std::uint64_t offset, void* out, std::size_t count) {
  const input& file = *static_cast<const input*>(source);
  if (offset > file.size || count > file.size - offset) fail("a read past the file's end");
  std::memcpy(out, file.data + offset, count);
  return true;
}

// The glyphs whose columns are asked: ASCII, Latin-1, box drawing, Greek, the last code point.
constexpr char32_t asked[] = {U'A', U'\u00E4', U'\u2500', U'\u03B1', U'\U0010FFFF', 0};

void read_record(const locale_bytes& file, ctype_record record) {
  for (const std::size_t room : {std::size_t{64}, std::size_t{4}}) {
    char out[64];
    std::memset(out, 'x', sizeof out);
    if (ctype_charset(file, record, out, room)) {
      if (std::memchr(out, '\0', room) == nullptr) fail("a set's name without its end");
      if (!is_ctype_record(file, record)) fail("a set's name from no character-type data");
    }
  }
  const ctype_width_table table = ctype_widths(file, record);
  for (const char32_t code_point : asked) {
    if (ctype_columns(file, table, code_point) > 2) fail("a glyph of more than two columns");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const input file{data, size};
  const locale_bytes bytes{&file, size, read_input};
  read_record(bytes, {0, size});
  for (const char* name : {"de_DE", "ja_JP.eucjp", "xx_AA"}) {
    ctype_record record{};
    if (!archive_ctype_record(bytes, name, record)) continue;
    if (record.offset > size || record.size > size - record.offset) fail("a locale outside the archive");
    read_record(bytes, record);
  }
  return 0;
}
