// The GNU C library's compiled locale data, read without any C library's locale code: the
// character set that a locale's character types (LC_CTYPE) name and the columns of its glyphs,
// from a locale's own file or from the locale archive that holds many.
//
// For a static program whose C library has no locale data of its own (musl), so that a terminal
// in de_DE still gets ISO-8859-1. The data is outside input: every read is checked against the
// end of its file (or of its record in the archive), and a file that is not what it should be
// answers nothing, never a guess.
#pragma once

#include <cstddef>
#include <cstdint>

// A file's bytes, read at offsets: a file of the system, or bytes in memory (the tests).
struct locale_bytes {
  const void* source;
  std::uint64_t size;
  // Fills count bytes from offset, all of them inside the file; false where they cannot be read.
  bool (*read)(const void* source, std::uint64_t offset, void* out, std::size_t count);
};

// Reads count bytes at offset; false where any of them lies past the file's end.
bool read_locale_bytes(const locale_bytes& file, std::uint64_t offset, void* out,
                       std::size_t count);

// Where one locale's character-type data lies in its file: the whole of a locale's LC_CTYPE, or
// its record in the archive.
struct ctype_record {
  std::uint64_t offset;
  std::uint64_t size;
};

// Whether the record is character-type data of this byte order that names a character set, as
// the C library takes a locale's data: one that fails this is passed over for the next place.
bool is_ctype_record(const locale_bytes& file, ctype_record record);

// The named locale's record in a locale archive (a terminated name, compared as it stands);
// false where the file is no archive of this byte order or holds no such locale.
bool archive_ctype_record(const locale_bytes& archive, const char* name, ctype_record& record);

// Writes the character set that the record names (nl_langinfo's CODESET) to out, which has room
// for size bytes, terminated; false where the record is no character-type data of this byte
// order, or the name is not terminated inside it or does not fit.
bool ctype_charset(const locale_bytes& file, ctype_record record, char* out, std::size_t size);

// The record's table of glyph columns (wcwidth's): a table of three levels, its header checked.
struct ctype_width_table {
  std::uint64_t offset;  // of the table in the file; 0 where the record has none
  std::uint64_t end;     // of the record
  std::uint32_t shift1;  // a code point's first index is code_point >> shift1
  std::uint32_t bound;   // the first level's entries
  std::uint32_t shift2;  // the second index is (code_point >> shift2) & mask2
  std::uint32_t mask2;
  std::uint32_t mask3;   // the third index is code_point & mask3
};

// The record's width table; its offset 0 where the record has none that can be read.
ctype_width_table ctype_widths(const locale_bytes& file, ctype_record record);

// How many columns the locale gives the code point's glyph: 1 or 2, or 0 where the table does
// not tell (no table, no entry, another width, a table that points outside its record).
unsigned ctype_columns(const locale_bytes& file, const ctype_width_table& table,
                       char32_t code_point);
