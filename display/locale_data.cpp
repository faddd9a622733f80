// The character set and glyph columns of compiled locale data, each read checked against its end.
#include "display/locale_data.h"

#include <cstring>

namespace {

// The words of the data are in the byte order of the machine that compiled them, which is the
// machine that reads them: data of the other order fails its mark.
constexpr std::uint32_t ctype_mark = 0x20090720;    // the first word of character-type data
constexpr std::uint32_t archive_mark = 0xDE020109;  // the first word of the locale archive

// The items of character-type data that are read here, by their place in its table of offsets.
constexpr std::uint32_t width_item = 12;    // the table of glyph columns
constexpr std::uint32_t charset_item = 14;  // the character set's name
// A record's mark, its count of items, then one offset for each item, from the record's start.
constexpr std::uint64_t ctype_header_size = 8;

// The archive's header: its mark, then the place and size of each of its tables; the table of
// names is the one read here.
constexpr std::uint64_t archive_header_size = 14 * 4;
constexpr std::uint64_t name_table_offset_at = 2 * 4;
constexpr std::uint64_t name_table_size_at = 4 * 4;
// An entry of the table of names: its hash, the name's offset, its locale's offset (0 for a
// locale that was removed); either offset 0 marks an entry without a locale.
constexpr std::uint64_t name_entry_size = 3 * 4;
// Entries read at once, so that a scan of the table takes few reads.
constexpr std::size_t name_entries_a_read = 64;
// A locale's entry: its count of references, then an offset and size for each category of
// data, character types first.
constexpr std::uint64_t ctype_place_at = 4;

// The width table's header: the two shifts and masks of its three levels, then the first
// level's offsets.
constexpr std::uint64_t width_header_size = 5 * 4;
constexpr std::uint32_t word_bits = 32;  // a shift by as many or more has no meaning

bool read_word(const locale_bytes& file, std::uint64_t offset, std::uint32_t& word) {
  return read_locale_bytes(file, offset, &word, sizeof word);
}

// A read that stays inside [offset, end) of the file too.
bool read_before(const locale_bytes& file, std::uint64_t end, std::uint64_t offset, void* out,
                 std::size_t count) {
  return offset <= end && count <= end - offset && read_locale_bytes(file, offset, out, count);
}

bool read_word_before(const locale_bytes& file, std::uint64_t end, std::uint64_t offset,
                      std::uint32_t& word) {
  return read_before(file, end, offset, &word, sizeof word);
}

// Where the record's item lies in the file; false where the record is no character-type data
// or the item's offset points outside it.
bool ctype_item(const locale_bytes& file, ctype_record record, std::uint32_t item,
                std::uint64_t& offset) {
  if (record.offset > file.size || record.size > file.size - record.offset) return false;
  const std::uint64_t end = record.offset + record.size;
  std::uint32_t mark = 0;
  std::uint32_t items = 0;
  std::uint32_t item_offset = 0;
  if (!read_word_before(file, end, record.offset, mark) || mark != ctype_mark ||
      !read_word_before(file, end, record.offset + 4, items) || items <= item ||
      !read_word_before(file, end, record.offset + ctype_header_size + 4 * std::uint64_t{item},
                        item_offset) ||
      item_offset >= record.size) {
    return false;
  }
  offset = record.offset + item_offset;
  return true;
}

// Whether the terminated name stands, with its terminator, at the offset: compared a piece at a
// time, so that no name is too long for it.
bool name_at(const locale_bytes& file, std::uint64_t offset, const char* name) {
  constexpr std::size_t piece = 64;
  char stored[piece];
  for (std::size_t left = std::strlen(name) + 1; left != 0;) {
    const std::size_t count = left < piece ? left : piece;
    if (!read_locale_bytes(file, offset, stored, count) || std::memcmp(stored, name, count) != 0) {
      return false;
    }
    offset += count;
    name += count;
    left -= count;
  }
  return true;
}

// The locale's place in the archive, from its entry; false where it lies outside the file.
bool ctype_record_at(const locale_bytes& archive, std::uint32_t locale_offset,
                     ctype_record& record) {
  std::uint32_t place[2] = {0, 0};
  if (!read_locale_bytes(archive, std::uint64_t{locale_offset} + ctype_place_at, place,
                         sizeof place) ||
      place[0] > archive.size || place[1] > archive.size - place[0]) {
    return false;
  }
  record = {place[0], place[1]};
  return true;
}

}  // namespace

bool read_locale_bytes(const locale_bytes& file, std::uint64_t offset, void* out,
                       std::size_t count) {
  return offset <= file.size && count <= file.size - offset &&
         file.read(file.source, offset, out, count);
}

bool is_ctype_record(const locale_bytes& file, ctype_record record) {
  std::uint64_t offset = 0;
  return ctype_item(file, record, charset_item, offset);
}

bool archive_ctype_record(const locale_bytes& archive, const char* name, ctype_record& record) {
  std::uint32_t mark = 0;
  std::uint32_t table_offset = 0;
  std::uint32_t entries = 0;
  if (archive.size < archive_header_size || !read_word(archive, 0, mark) ||
      mark != archive_mark || !read_word(archive, name_table_offset_at, table_offset) ||
      !read_word(archive, name_table_size_at, entries)) {
    return false;
  }
  // Every entry in the order of the table, not through its hash: the first one of the name
  // that has a locale decides. A table that runs past the file ends the search there.
  std::uint32_t chunk[name_entries_a_read * 3];
  for (std::uint64_t first = 0; first < entries; first += name_entries_a_read) {
    const std::uint64_t left = entries - first;
    const std::size_t count = left < name_entries_a_read ? static_cast<std::size_t>(left)
                                                         : name_entries_a_read;
    if (!read_locale_bytes(archive, table_offset + first * name_entry_size, chunk,
                           count * name_entry_size)) {
      return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t name_offset = chunk[3 * i + 1];
      const std::uint32_t locale_offset = chunk[3 * i + 2];
      if (name_offset == 0 || locale_offset == 0 || !name_at(archive, name_offset, name)) continue;
      return ctype_record_at(archive, locale_offset, record);
    }
  }
  return false;
}

bool ctype_charset(const locale_bytes& file, ctype_record record, char* out, std::size_t size) {
  std::uint64_t offset = 0;
  if (size == 0 || !ctype_item(file, record, charset_item, offset)) return false;
  const std::uint64_t room = record.offset + record.size - offset;
  const std::size_t count = room < size ? static_cast<std::size_t>(room) : size;
  if (!read_locale_bytes(file, offset, out, count)) return false;
  // The name and its terminator, inside both the record and out.
  if (std::memchr(out, '\0', count) != nullptr) return true;
  out[0] = '\0';
  return false;
}

ctype_width_table ctype_widths(const locale_bytes& file, ctype_record record) {
  constexpr ctype_width_table none{0, 0, 0, 0, 0, 0, 0};
  std::uint64_t offset = 0;
  if (!ctype_item(file, record, width_item, offset)) return none;
  const std::uint64_t end = record.offset + record.size;
  std::uint32_t header[5];
  if (!read_before(file, end, offset, header, sizeof header)) return none;
  const ctype_width_table table{offset, end, header[0], header[1], header[2], header[3], header[4]};
  if (offset == 0 || table.shift1 >= word_bits || table.shift2 >= word_bits) return none;
  return table;
}

unsigned ctype_columns(const locale_bytes& file, const ctype_width_table& table,
                       char32_t code_point) {
  if (table.offset == 0) return 0;
  const std::uint32_t point = code_point;
  const std::uint32_t index1 = point >> table.shift1;
  std::uint32_t level2 = 0;
  if (index1 >= table.bound ||
      !read_word_before(file, table.end, table.offset + width_header_size + 4 * std::uint64_t{index1},
                        level2) ||
      level2 == 0) {
    return 0;
  }
  const std::uint32_t index2 = (point >> table.shift2) & table.mask2;
  std::uint32_t level3 = 0;
  if (!read_word_before(file, table.end, table.offset + level2 + 4 * std::uint64_t{index2}, level3) ||
      level3 == 0) {
    return 0;
  }
  unsigned char columns = 0;
  if (!read_before(file, table.end, table.offset + level3 + (point & table.mask3), &columns, 1)) {
    return 0;
  }
  return columns == 1 || columns == 2 ? columns : 0;
}
