// The compiled locale data as a static program reads it (display/locale_data.h,
// display/locale_files.h): against the C library's own reading of every compiled locale of this
// machine and of an archive that localedef writes; small data of each kind, whole, cut short and
// with each field wrong; and the order in which the places are searched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/cp437_glyphs.h"
#include "display/locale_data.h"
#include "display/locale_files.h"

namespace {

// ---- Data in memory, and small data of each kind -------------------------------------------

bool read_from_memory(const void* source, std::uint64_t offset, void* out, std::size_t count) {
  const std::string& data = *static_cast<const std::string*>(source);
  // read_locale_bytes checks before it reads: a read past the end here is its fault.
  EXPECT_LE(offset + count, data.size()) << "a read past the end of the data";
  if (offset + count > data.size()) return false;
  std::memcpy(out, data.data() + offset, count);
  return true;
}

locale_bytes in_memory(const std::string& data) { return {&data, data.size(), read_from_memory}; }

ctype_record whole(const std::string& data) { return {0, data.size()}; }

// Words in the machine's byte order, as localedef writes them.
void put_word(std::string& data, std::size_t at, std::uint32_t word) {
  std::memcpy(&data[at], &word, sizeof word);
}

std::uint32_t swapped(std::uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
}

// Small character-type data: its mark, fifteen items (the rest point at one empty word), a
// width table of three levels for the code points below 0x100 (A one column, ä two, å three,
// æ none), and the set's name last.
constexpr std::size_t items_at = 8;
constexpr std::size_t empty_word_at = 68;
constexpr std::size_t width_table_at = 72;
constexpr std::size_t level2_at = width_table_at + 24;  // after the header and the one level-1 entry
constexpr std::size_t charset_at = width_table_at + 120;
constexpr std::size_t ctype_size_with_latin1 = charset_at + sizeof "ISO-8859-1";
constexpr std::uint32_t ctype_mark = 0x20090720;

std::string ctype_data(const char* charset) {
  std::string data(charset_at, '\0');
  put_word(data, 0, ctype_mark);
  put_word(data, 4, 15);
  for (std::uint32_t item = 0; item < 15; ++item) {
    put_word(data, items_at + 4 * item, item == 12   ? width_table_at
                                         : item == 14 ? charset_at
                                                      : empty_word_at);
  }
  // shift1 8 with one entry: code points below 0x100; shift2 4, mask2 0xF, mask3 0xF.
  const std::uint32_t header[] = {8, 1, 4, 0xF, 0xF, 24};
  for (std::size_t i = 0; i < 6; ++i) put_word(data, width_table_at + 4 * i, header[i]);
  put_word(data, level2_at + 4 * 0x4, 88);   // 0x40 to 0x4F
  put_word(data, level2_at + 4 * 0xE, 104);  // 0xE0 to 0xEF
  data[width_table_at + 88 + 0x1] = 1;       // A
  data[width_table_at + 104 + 0x4] = 2;      // ä
  data[width_table_at + 104 + 0x5] = 3;      // å: a width that no glyph has
  data[width_table_at + 104 + 0x6] = '\xFF'; // æ: none
  data += charset;
  data += '\0';
  return data;
}

// A small archive: its header, a table of names (an empty entry first, a removed locale of the
// same name before each live one), the names, the locales' entries and their data.
struct archived {
  const char* name;
  const char* charset;
};

constexpr std::uint32_t archive_mark = 0xDE020109;
constexpr std::size_t names_at = 56;
constexpr std::size_t locale_entry_size = 4 + 13 * 8;

std::string archive_data(const std::vector<archived>& locales) {
  const std::size_t entries = 1 + 2 * locales.size();
  std::string data(names_at + 12 * entries, '\0');
  put_word(data, 0, archive_mark);
  put_word(data, 2 * 4, names_at);
  put_word(data, 3 * 4, static_cast<std::uint32_t>(locales.size()));
  put_word(data, 4 * 4, static_cast<std::uint32_t>(entries));
  std::vector<std::size_t> name_offsets;
  for (const archived& a : locales) {
    name_offsets.push_back(data.size());
    data += a.name;
    data += '\0';
  }
  while (data.size() % 4 != 0) data += '\0';
  std::vector<std::size_t> entry_offsets;
  for (std::size_t i = 0; i < locales.size(); ++i) {
    entry_offsets.push_back(data.size());
    data += std::string(locale_entry_size, '\0');
  }
  for (std::size_t i = 0; i < locales.size(); ++i) {
    const std::string ctype = ctype_data(locales[i].charset);
    put_word(data, entry_offsets[i], 1);
    put_word(data, entry_offsets[i] + 4, static_cast<std::uint32_t>(data.size()));
    put_word(data, entry_offsets[i] + 8, static_cast<std::uint32_t>(ctype.size()));
    data += ctype;
    const std::size_t removed = names_at + 12 * (1 + 2 * i);
    put_word(data, removed + 4, static_cast<std::uint32_t>(name_offsets[i]));
    put_word(data, removed + 12 + 4, static_cast<std::uint32_t>(name_offsets[i]));
    put_word(data, removed + 12 + 8, static_cast<std::uint32_t>(entry_offsets[i]));
  }
  return data;
}

std::string charset_in(const std::string& data, ctype_record record, std::size_t room = 64) {
  char out[64] = "unchanged";
  return ctype_charset(in_memory(data), record, out, room) ? out : "(none)";
}

unsigned columns_in(const std::string& data, char32_t code_point) {
  return ctype_columns(in_memory(data), ctype_widths(in_memory(data), whole(data)), code_point);
}

// ---- Character-type data --------------------------------------------------------------------

TEST(LocaleData, CharsetAndColumns) {
  const std::string data = ctype_data("ISO-8859-1");
  EXPECT_TRUE(is_ctype_record(in_memory(data), whole(data)));
  EXPECT_EQ(charset_in(data, whole(data)), "ISO-8859-1");
  const struct {
    char32_t code_point;
    unsigned columns;
  } cases[] = {{U'A', 1}, {U'\u00E4', 2}, {U'\u00E5', 0}, {U'\u00E6', 0}, {U'B', 0},
               {U'\u0041' + 0x100, 0}, {U'\U0010FFFF', 0}, {0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(columns_in(data, c.code_point), c.columns) << std::hex << unsigned{c.code_point};
  }
}

// The set's name fits with its end, or is not given.
TEST(LocaleData, CharsetRoom) {
  const std::string data = ctype_data("ISO-8859-1");
  EXPECT_EQ(charset_in(data, whole(data), 11), "ISO-8859-1");
  EXPECT_EQ(charset_in(data, whole(data), 10), "(none)");
  EXPECT_EQ(charset_in(data, whole(data), 0), "(none)");
}

struct fault_case {
  const char* what;
  std::size_t at;  // where the word goes
  std::uint32_t word;
  bool charset_read;
  unsigned columns_of_a_umlaut;
};

// Each field wrong in turn: the answer is nothing, never a guess.
const fault_case fault_cases[] = {
    {"the mark of another kind of data", 0, 0x20031115, false, 0},
    {"the count without the set's name", 4, 14, false, 2},
    {"the count without the width table", 4, 12, false, 0},
    {"the set's name at the data's end", items_at + 4 * 14, ctype_size_with_latin1, false, 2},
    {"the set's name past the data's end", items_at + 4 * 14, 0xFFFFFFFF, false, 2},
    {"the width table past the data's end", items_at + 4 * 12, 0x10000, true, 0},
    {"the width table where its header runs past the end", items_at + 4 * 12, charset_at, true, 0},
    {"a first shift of 32", width_table_at, 32, true, 0},
    {"a second shift of 32", width_table_at + 8, 32, true, 0},
    {"a first level without the umlaut's entry", width_table_at + 4, 0, true, 0},
    {"a second level past the end", width_table_at + 20, 0xFFFFFF00, true, 0},
    {"a third level past the end", level2_at + 4 * 0xE, 0xFFFFFF00, true, 0},
    {"a third level whose row ends past the end", level2_at + 4 * 0xE,
     ctype_size_with_latin1 - width_table_at - 4, true, 0},
};

TEST(LocaleData, FaultyFields) {
  for (const fault_case& c : fault_cases) {
    std::string faulty = ctype_data("ISO-8859-1");
    put_word(faulty, c.at, c.word);
    EXPECT_EQ(charset_in(faulty, whole(faulty)) == "ISO-8859-1", c.charset_read) << c.what;
    EXPECT_EQ(columns_in(faulty, U'\u00E4'), c.columns_of_a_umlaut) << c.what;
  }
}

// Data of the other byte order is not read (the C library reads only its own).
TEST(LocaleData, OtherByteOrder) {
  std::string data = ctype_data("ISO-8859-1");
  for (std::size_t at = 0; at < width_table_at; at += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, &data[at], 4);
    put_word(data, at, swapped(word));
  }
  EXPECT_FALSE(is_ctype_record(in_memory(data), whole(data)));
  EXPECT_EQ(charset_in(data, whole(data)), "(none)");
  EXPECT_EQ(columns_in(data, U'A'), 0u);
}

// Cut short anywhere, the data gives its whole answer or none: the set's name only with its
// end, each column only where its three levels lie inside.
TEST(LocaleData, CutShort) {
  const std::string data = ctype_data("ISO-8859-1");
  for (std::size_t size = 0; size <= data.size(); ++size) {
    const std::string cut = data.substr(0, size);
    const std::string charset = charset_in(cut, whole(cut));
    EXPECT_TRUE(charset == "(none)" || (charset == "ISO-8859-1" && size == data.size())) << size;
    const unsigned a = columns_in(cut, U'A');
    const unsigned umlaut = columns_in(cut, U'\u00E4');
    EXPECT_EQ(a, size > width_table_at + 88 + 1 ? 1u : 0u) << size;
    EXPECT_EQ(umlaut, size > width_table_at + 104 + 4 ? 2u : 0u) << size;
  }
}

// A record inside a larger file reads only its own bytes.
TEST(LocaleData, RecordInsideAFile) {
  const std::string record = ctype_data("EUC-JP");
  const std::string file = std::string(100, 'x') + record + std::string(50, 'y');
  EXPECT_EQ(charset_in(file, {100, record.size()}), "EUC-JP");
  EXPECT_EQ(charset_in(file, {100, record.size() - 1}), "(none)");  // its name's end outside
  EXPECT_EQ(charset_in(file, {100, file.size()}), "(none)");        // past the file's end
  EXPECT_EQ(charset_in(file, {file.size() + 1, 0}), "(none)");
  const ctype_width_table table = ctype_widths(in_memory(file), {100, record.size()});
  EXPECT_EQ(ctype_columns(in_memory(file), table, U'\u00E4'), 2u);
  // Cut before the umlaut's column, though the file goes on.
  const std::size_t before_umlaut = width_table_at + 104 + 4;
  const ctype_width_table cut = ctype_widths(in_memory(file), {100, before_umlaut});
  EXPECT_EQ(ctype_columns(in_memory(file), cut, U'A'), 1u);
  EXPECT_EQ(ctype_columns(in_memory(file), cut, U'\u00E4'), 0u);
}

// ---- The archive ----------------------------------------------------------------------------

std::string charset_in_archive(const std::string& archive, const char* name) {
  ctype_record record{};
  if (!archive_ctype_record(in_memory(archive), name, record)) return "(not found)";
  return charset_in(archive, record);
}

TEST(LocaleArchive, Names) {
  const std::string archive =
      archive_data({{"de_DE", "ISO-8859-1"}, {"de_DE@euro", "ISO-8859-15"},
                    {"de_DE.iso88591", "ISO-8859-1"}, {"ja_JP.eucjp", "EUC-JP"}});
  const struct {
    const char* name;
    const char* charset;
  } cases[] = {{"de_DE", "ISO-8859-1"},        {"de_DE@euro", "ISO-8859-15"},
               {"ja_JP.eucjp", "EUC-JP"},       {"de_DE.iso88591", "ISO-8859-1"},
               {"de_DE.ISO-8859-1", "(not found)"},  // normalized before, not here
               {"de", "(not found)"},           {"de_DE@eur", "(not found)"},
               {"de_DE@euro2", "(not found)"},  {"", "(not found)"}};
  for (const auto& c : cases) EXPECT_EQ(charset_in_archive(archive, c.name), c.charset) << c.name;
  // A name longer than a piece of the comparison.
  const std::string long_name(300, 'x');
  EXPECT_EQ(charset_in_archive(archive_data({{long_name.c_str(), "UTF-8"}}), long_name.c_str()),
            "UTF-8");
  EXPECT_EQ(charset_in_archive(archive_data({{long_name.c_str(), "UTF-8"}}),
                               long_name.substr(1).c_str()),
            "(not found)");
}

struct archive_fault {
  const char* what;
  std::size_t at;
  std::uint32_t word;
  const char* charset;
};

// The archive of de_DE alone (entries: empty, removed de_DE, de_DE), each field wrong in turn.
const archive_fault archive_faults[] = {
    {"the mark of another file", 0, 0x20090720, "(not found)"},
    {"a table of names past the end", 4 * 4, 0x10000000, "(not found)"},
    {"a table of names that starts past the end", 2 * 4, 0xFFFFFFF0, "(not found)"},
    {"the live entry's name past the end", names_at + 24 + 4, 0xFFFFFF00, "(not found)"},
    {"the live entry's locale past the end", names_at + 24 + 8, 0xFFFFFF00, "(not found)"},
    {"the live entry removed", names_at + 24 + 8, 0, "(not found)"},
};

TEST(LocaleArchive, FaultyFields) {
  const std::string archive = archive_data({{"de_DE", "ISO-8859-1"}});
  ASSERT_EQ(charset_in_archive(archive, "de_DE"), "ISO-8859-1");
  for (const archive_fault& c : archive_faults) {
    std::string faulty = archive;
    put_word(faulty, c.at, c.word);
    EXPECT_EQ(charset_in_archive(faulty, "de_DE"), c.charset) << c.what;
  }
  // The locale's record past the end of the file, and its data's size beyond it.
  const std::size_t entry = names_at + 12 * 3 + 8;  // after the table and the name "de_DE"
  for (const std::size_t field : {entry + 4, entry + 8}) {
    std::string faulty = archive;
    put_word(faulty, field, 0xFFFFFF00);
    EXPECT_EQ(charset_in_archive(faulty, "de_DE"), "(not found)") << field;
  }
  for (std::size_t size = 0; size < archive.size(); ++size) {
    const std::string charset = charset_in_archive(archive.substr(0, size), "de_DE");
    EXPECT_TRUE(charset == "(not found)" || charset == "(none)") << size;
  }
}

// ---- The places -----------------------------------------------------------------------------

// A folder of its own for a test, removed at its end.
class LocalePlaces : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                          "/tarvex-locales-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string path(const std::string& relative) const { return root + "/" + relative; }

  void write(const std::string& relative, const std::string& data) const {
    const std::string file = path(relative);
    const std::string command = "mkdir -p \"$(dirname '" + file + "')\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), out), data.size());
    ASSERT_EQ(std::fclose(out), 0);
  }

  // A locale of the set in FOLDER/NAME/LC_CTYPE.
  void locale(const std::string& folder, const std::string& name, const char* charset) const {
    write(folder + "/" + name + "/LC_CTYPE", ctype_data(charset));
  }

  std::string charset(const char* name, const std::string& locale_path) const {
    const std::string folder = path("standard");
    const std::string archive = path("standard/locale-archive");
    char out[64] = "";
    const compiled_locale_places places{locale_path.c_str(), folder.c_str(), archive.c_str()};
    return charset_of_compiled_locale(name, places, out, sizeof out) ? out : "(none)";
  }

  std::string root;
};

// Without LOCPATH the archive comes first, then the standard folder; with it, its folders in
// their order, empty ones passed over, then the standard folder, and never the archive.
TEST_F(LocalePlaces, Order) {
  write("standard/locale-archive", archive_data({{"xx_AA", "ARCHIVED"}}));
  locale("standard", "xx_AA", "STANDARD");
  locale("standard", "xx_BB", "STANDARD");
  locale("first", "xx_BB", "FIRST");
  locale("second", "xx_BB", "SECOND");
  locale("second", "xx_CC", "SECOND");
  const std::string both = path("first") + ":" + path("second");
  const struct {
    const char* name;
    std::string locale_path;
    const char* charset;
  } cases[] = {
      {"xx_AA", "", "ARCHIVED"},
      {"xx_AA", path("first"), "STANDARD"},
      {"xx_BB", "", "STANDARD"},
      {"xx_BB", both, "FIRST"},
      {"xx_BB", path("second") + ":" + path("first"), "SECOND"},
      {"xx_CC", both, "SECOND"},
      {"xx_CC", "::" + path("second") + ":", "SECOND"},
      {"xx_CC", "", "(none)"},
      {"xx_DD", both, "(none)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charset(c.name, c.locale_path), c.charset) << c.name << " with LOCPATH=" << c.locale_path;
  }
}

// A name with a set is looked up in the folders as it stands and then normalized, in the
// archive normalized only.
TEST_F(LocalePlaces, NormalizedSets) {
  write("standard/locale-archive",
        archive_data({{"xx_AA.iso88591", "ARCHIVED"}, {"xx_AA.iso8859", "DIGITS"}}));
  locale("standard", "xx_BB.iso885915@euro", "NORMALIZED");
  locale("standard", "xx_CC.ISO-8859-1", "AS IT STANDS");
  locale("standard", "xx_CC.iso88591", "NORMALIZED");
  const struct {
    const char* name;
    const char* charset;
  } cases[] = {
      {"xx_AA.ISO-8859-1", "ARCHIVED"}, {"xx_AA.ISO_8859.1", "ARCHIVED"},
      {"xx_AA.8859", "DIGITS"},         {"xx_BB.ISO-8859-15@euro", "NORMALIZED"},
      {"xx_BB.iso885915@euro", "NORMALIZED"}, {"xx_BB.ISO-8859-15", "(none)"},
      {"xx_CC.ISO-8859-1", "AS IT STANDS"},   {"xx_CC.Iso88591", "NORMALIZED"},
      {"xx_CC", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(charset(c.name, ""), c.charset) << c.name;
}

// A place whose file is no character-type data (or no file) is passed over for the next one; a
// pipe in its place does not hold the run.
TEST_F(LocalePlaces, UnusableFilesPassedOver) {
  write("first/xx_AA/LC_CTYPE", "not locale data");
  ASSERT_EQ(mkdir(path("first/xx_BB").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("first/xx_BB/LC_CTYPE").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("first/xx_CC").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(path("first/xx_CC/LC_CTYPE").c_str(), 0644), 0);
  for (const char* name : {"xx_AA", "xx_BB", "xx_CC"}) {
    locale("second", name, "SECOND");
    EXPECT_EQ(charset(name, path("first") + ":" + path("second")), "SECOND") << name;
  }
}

// Names that the C library does not look up: none, however the places are filled.
TEST_F(LocalePlaces, NamesNotLookedUp) {
  write("standard/LC_CTYPE", ctype_data("FOLDER ITSELF"));
  write("LC_CTYPE", ctype_data("PARENT"));
  locale("standard", "sub/xx_AA", "BY PATH");
  const std::string too_long(256, 'x');
  locale("standard", std::string(255, 'x'), "LONGEST");
  for (const std::string& name : {std::string("."), std::string(".."), std::string(""),
                                  std::string("sub/xx_AA"), path("standard/sub/xx_AA"), too_long}) {
    EXPECT_EQ(charset(name.c_str(), ""), "(none)") << name;
  }
  EXPECT_EQ(charset(std::string(255, 'x').c_str(), ""), "LONGEST");
}

TEST_F(LocalePlaces, Widths) {
  locale("standard", "xx_AA", "ISO-8859-1");
  const std::string folder = path("standard");
  const std::string archive = path("standard/locale-archive");
  const compiled_locale_places places{nullptr, folder.c_str(), archive.c_str()};
  compiled_locale_widths widths = open_compiled_locale_widths("xx_AA", places);
  ASSERT_GE(widths.ctype.descriptor, 0);
  EXPECT_EQ(compiled_glyph_columns(widths, U'A'), 1u);
  EXPECT_EQ(compiled_glyph_columns(widths, U'\u00E4'), 2u);
  EXPECT_EQ(compiled_glyph_columns(widths, U'B'), 0u);
  close_compiled_ctype(widths.ctype);
  const compiled_locale_widths none = open_compiled_locale_widths("xx_BB", places);
  EXPECT_LT(none.ctype.descriptor, 0);
  EXPECT_EQ(compiled_glyph_columns(none, U'A'), 0u);
}

// ---- Against the C library ------------------------------------------------------------------

// The C library's reading of a locale: its set, and the columns of a code point there.
struct c_library_locale {
  locale_t locale;
  std::string charset;
};

c_library_locale c_library_reading(const char* name) {
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return {locale, ""};
  return {locale, nl_langinfo_l(CODESET, locale)};
}

unsigned c_library_columns(locale_t locale, char32_t code_point) {
  const locale_t before = uselocale(locale);
  const int columns = wcwidth(static_cast<wchar_t>(code_point));
  uselocale(before);
  return columns == 1 || columns == 2 ? static_cast<unsigned>(columns) : 0;
}

// The names of the compiled locales that the C library lists (locale -a).
std::vector<std::string> listed_locales() {
  std::vector<std::string> names;
  std::FILE* listing = popen("locale -a 2>/dev/null", "r");
  if (listing == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::string name = line;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty() && name != "C" && name != "POSIX") names.push_back(name);
  }
  pclose(listing);
  return names;
}

// Every compiled locale here that the C library reads, read as it reads it: the same set, the
// same columns for each glyph of the upper bytes. The list is the host's (locale -a); a target's
// library under emulation may read fewer of them (a cross root whose library lacks its
// converters' list refuses a name with a set other than UTF-8, and a big-endian one reads no
// data of the host's byte order), and those are passed over.
TEST(CompiledLocales, AsTheCLibraryReadsThem) {
  const std::vector<std::string> names = listed_locales();
  if (names.empty()) GTEST_SKIP() << "no compiled locale here (locale -a lists none)";
  const compiled_locale_places places = system_locale_places(std::getenv("LOCPATH"));
  std::size_t compared = 0;
  for (const std::string& name : names) {
    const c_library_locale expected = c_library_reading(name.c_str());
    if (expected.locale == static_cast<locale_t>(nullptr)) continue;
    ++compared;
    char charset[64] = "";
    EXPECT_TRUE(charset_of_compiled_locale(name.c_str(), places, charset, sizeof charset)) << name;
    EXPECT_EQ(charset, expected.charset) << name;
    compiled_locale_widths widths = open_compiled_locale_widths(name.c_str(), places);
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
      const char32_t glyph = utf16_glyph(static_cast<unsigned char>(byte));
      EXPECT_EQ(compiled_glyph_columns(widths, glyph), c_library_columns(expected.locale, glyph))
          << name << ", U+" << std::hex << unsigned{glyph};
    }
    close_compiled_ctype(widths.ctype);
    freelocale(expected.locale);
  }
  if (compared == 0) GTEST_SKIP() << "the C library here reads none of the " << names.size()
                                  << " compiled locales that locale -a lists";
}

// Names that the C library takes and this reading does not: aliases and names with a part
// that the data lacks. It gives no set for them, never another one.
TEST(CompiledLocales, NamesNotFollowed) {
  const compiled_locale_places places = system_locale_places(std::getenv("LOCPATH"));
  for (const char* name : {"deutsch", "german", "de_DE@nosuch"}) {
    char charset[64] = "";
    EXPECT_FALSE(charset_of_compiled_locale(name, places, charset, sizeof charset)) << name;
  }
}

std::string file_bytes(const std::string& path) {
  std::string data;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return data;
  char piece[65536];
  for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, in)) != 0;) data.append(piece, got);
  std::fclose(in);
  return data;
}

// The width tables of sets of many glyphs, for every code point, as the C library counts them.
TEST(CompiledLocales, EveryCodePoint) {
  std::string missing;
  for (const char* name : {"ja_JP.eucjp", "zh_CN.gb18030", "C.utf8", "de_DE"}) {
    const c_library_locale expected = c_library_reading(name);
    const std::string data = file_bytes(std::string("/usr/lib/locale/") + name + "/LC_CTYPE");
    if (expected.locale == static_cast<locale_t>(nullptr) || data.empty()) {
      missing += std::string(" ") + name;
      if (expected.locale != static_cast<locale_t>(nullptr)) freelocale(expected.locale);
      continue;
    }
    const ctype_width_table table = ctype_widths(in_memory(data), whole(data));
    ASSERT_NE(table.offset, 0u) << name;
    unsigned differ = 0;
    for (char32_t point = 0; point <= 0x10FFFF && differ < 10; ++point) {
      const unsigned columns = ctype_columns(in_memory(data), table, point);
      if (columns != c_library_columns(expected.locale, point)) {
        ++differ;
        ADD_FAILURE() << name << ", U+" << std::hex << unsigned{point} << ": " << columns;
      }
    }
    freelocale(expected.locale);
  }
  if (!missing.empty()) GTEST_SKIP() << "no locale folder here:" << missing;
}

// An archive as localedef writes it, with the locales' sources of Debian's locales.
TEST_F(LocalePlaces, AnArchiveThatLocaledefWrote) {
  if (std::system("command -v localedef >/dev/null 2>&1") != 0 ||
      access("/usr/share/i18n/locales/de_DE", R_OK) != 0) {
    GTEST_SKIP() << "no localedef or no locale sources here (Debian's locales)";
  }
  ASSERT_EQ(std::system(("mkdir -p '" + path("usr/lib/locale") + "'").c_str()), 0);
  for (const char* made : {"-i de_DE -f ISO-8859-1 de_DE", "-i de_DE@euro -f ISO-8859-15 de_DE@euro",
                           "-i ja_JP -f EUC-JP ja_JP.eucjp"}) {
    const std::string command = "localedef --prefix='" + root + "' " + made + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string folder = path("usr/lib/locale");
  const std::string archive = path("usr/lib/locale/locale-archive");
  // localedef writes the data of the machine it runs on: a target of the other byte order,
  // under emulation, reads none of it (nor does its C library).
  const std::string written = file_bytes(archive);
  std::uint32_t mark = 0;
  if (written.size() >= sizeof mark) std::memcpy(&mark, written.data(), sizeof mark);
  if (mark == swapped(archive_mark)) GTEST_SKIP() << "localedef here writes the other byte order";
  const compiled_locale_places places{nullptr, folder.c_str(), archive.c_str()};
  const struct {
    const char* name;
    const char* charset;
  } cases[] = {{"de_DE", "ISO-8859-1"},         {"de_DE.ISO-8859-1", "ISO-8859-1"},
               {"de_DE@euro", "ISO-8859-15"},   {"de_DE.ISO-8859-15@euro", "ISO-8859-15"},
               {"ja_JP.eucjp", "EUC-JP"},       {"ja_JP.EUC-JP", "EUC-JP"},
               {"ja_JP", "(none)"},             {"xx_XX", "(none)"}};
  for (const auto& c : cases) {
    char charset[64] = "";
    EXPECT_EQ(charset_of_compiled_locale(c.name, places, charset, sizeof charset) ? charset
                                                                                    : "(none)",
              std::string(c.charset))
        << c.name;
  }
  // Its columns are those of the same locale's folder here, where there is one.
  const c_library_locale expected = c_library_reading("ja_JP.eucjp");
  if (expected.locale == static_cast<locale_t>(nullptr)) return;
  compiled_locale_widths widths = open_compiled_locale_widths("ja_JP.eucjp", places);
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    const char32_t glyph = utf16_glyph(static_cast<unsigned char>(byte));
    EXPECT_EQ(compiled_glyph_columns(widths, glyph), c_library_columns(expected.locale, glyph))
        << "U+" << std::hex << unsigned{glyph};
  }
  close_compiled_ctype(widths.ctype);
  freelocale(expected.locale);
}

}  // namespace
