// Where the system keeps a locale's compiled character-type data, found and read as the GNU C
// library's own locale code finds it, for a static program whose C library has none (musl):
// with LOCPATH set, in each of its folders and then the standard folder; without it, in the
// locale archive and then the standard folder. Each folder holds a folder of each locale's
// files, NAME/LC_CTYPE.
//
// A name is looked up as it stands and, where it carries a character set, with the set's name
// in the normalized form that the archive and the folders use (de_DE.ISO-8859-1 as
// de_DE.iso88591); aliases (deutsch) and names with parts dropped are not followed. LOCPATH's
// value comes from the writer of the terminal, read at the first look-up as that library's
// locale code reads it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/locale_data.h"

// Where the compiled locales are: LOCPATH's value (folders separated by colons; null or empty
// for none), the standard folder and the archive.
struct compiled_locale_places {
  const char* locale_path;
  const char* folder;
  const char* archive;
};

// The system's places: LOCPATH's value (null where unset), /usr/lib/locale and its archive.
compiled_locale_places system_locale_places(const char* locale_path);

// One locale's character-type data in its open file.
struct compiled_ctype {
  int descriptor;  // -1 where none is found
  std::uint64_t size;
  ctype_record record;
};

// The named locale's data (a terminated name): the first place whose file holds character-type
// data; descriptor -1 where none has it, or the name holds a slash or is "." or "..".
compiled_ctype open_compiled_ctype(const char* locale_name, compiled_locale_places places);

// The file's bytes, read by pread.
locale_bytes bytes_of(const compiled_ctype& ctype);

void close_compiled_ctype(compiled_ctype& ctype);

// The named locale's character set, terminated, in out (size bytes); false where the places
// have no such locale or its data names none that fits.
bool charset_of_compiled_locale(const char* locale_name, compiled_locale_places places, char* out,
                                std::size_t size);

// The named locale's glyph columns, its file kept open for them; none where it has no data.
struct compiled_locale_widths {
  compiled_ctype ctype;
  ctype_width_table table;
};
compiled_locale_widths open_compiled_locale_widths(const char* locale_name,
                                                   compiled_locale_places places);

// How many columns the locale gives the code point's glyph: 1 or 2, or 0 where it cannot tell.
unsigned compiled_glyph_columns(const compiled_locale_widths& widths, char32_t code_point);
