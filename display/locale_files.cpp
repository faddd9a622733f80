// A locale's compiled character-type data found among the system's locales and read by pread.
#include "display/locale_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the GNU C library keeps the compiled locales: a folder of each one's files, and the
// archive that localedef and locale-gen fill.
constexpr const char* standard_folder = "/usr/lib/locale";
constexpr const char* standard_archive = "/usr/lib/locale/locale-archive";
constexpr const char* ctype_file_name = "LC_CTYPE";

// The longest path that is opened, PATH_MAX on Linux; a longer one is passed over.
constexpr std::size_t longest_path = 4096;
// The longest locale name that is looked up (as the C library takes them), and its normalized
// form, which may gain an "iso" before a set of digits alone.
constexpr std::size_t longest_name = 255;
constexpr std::size_t longest_normalized_name = longest_name + 3;

constexpr compiled_ctype no_ctype{-1, 0, {0, 0}};

bool read_by_pread(const void* source, std::uint64_t offset, void* out, std::size_t count) {
  const int descriptor = *static_cast<const int*>(source);
  char* at = static_cast<char*>(out);
  while (count != 0) {
    const ssize_t got = pread(descriptor, at, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file ends before its size said
    const std::size_t read = static_cast<std::size_t>(got);
    at += read;
    offset += read;
    count -= read;
  }
  return true;
}

// The regular file at the path, open, with its size; none for anything else. Opened without
// waiting, so that a pipe put in the data's place cannot hold the run.
compiled_ctype open_regular_file(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return no_ctype;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
    close(descriptor);
    return no_ctype;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
  return {descriptor, size, {0, size}};
}

// FOLDER/NAME/LC_CTYPE, the folder given by its first folder_size bytes, terminated in path;
// false where it is longer than a path may be.
bool ctype_path(const char* folder, std::size_t folder_size, const char* name, char* path) {
  const std::size_t name_size = std::strlen(name);
  const std::size_t file_size = std::strlen(ctype_file_name);
  if (folder_size + 1 + name_size + 1 + file_size + 1 > longest_path) return false;
  char* at = path;
  std::memcpy(at, folder, folder_size);
  at += folder_size;
  *at++ = '/';
  std::memcpy(at, name, name_size);
  at += name_size;
  *at++ = '/';
  std::memcpy(at, ctype_file_name, file_size + 1);
  return true;
}

// The file's data when it is character-type data; none, its file closed, when not.
compiled_ctype if_ctype(compiled_ctype file) {
  if (file.descriptor >= 0 && !is_ctype_record(bytes_of(file), file.record)) {
    close_compiled_ctype(file);
  }
  return file;
}

// The locale's own file in one folder.
compiled_ctype in_folder(const char* folder, std::size_t folder_size, const char* name) {
  char path[longest_path];
  return ctype_path(folder, folder_size, name, path) ? if_ctype(open_regular_file(path)) : no_ctype;
}

// The locale in each folder of LOCPATH in its order (empty ones passed over).
compiled_ctype in_locale_path(const char* locale_path, const char* name) {
  for (const char* folder = locale_path; *folder != '\0';) {
    const char* const end = std::strchr(folder, ':');
    const std::size_t size = end != nullptr ? static_cast<std::size_t>(end - folder)
                                            : std::strlen(folder);
    if (size != 0) {
      const compiled_ctype found = in_folder(folder, size, name);
      if (found.descriptor >= 0) return found;
    }
    if (end == nullptr) break;
    folder = end + 1;
  }
  return no_ctype;
}

// The locale's record in the archive.
compiled_ctype in_archive(const char* archive, const char* name) {
  compiled_ctype file = open_regular_file(archive);
  if (file.descriptor < 0) return no_ctype;
  if (!archive_ctype_record(bytes_of(file), name, file.record)) {
    close_compiled_ctype(file);
    return no_ctype;
  }
  return if_ctype(file);
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The name with its character set (from its first dot before any @ to the @) normalized as
// the locales' names are: letters in lower case, nothing but letters and digits, and "iso"
// before a set of digits alone; the name as it is where it carries no set. out has room for
// longest_normalized_name + 1 bytes.
void normalized_name(const char* name, char* out) {
  const char* const end = name + std::strlen(name);
  const char* const modifier = std::strchr(name, '@');
  const char* const set_end = modifier != nullptr ? modifier : end;
  const char* dot = name;
  while (dot != set_end && *dot != '.') ++dot;
  if (dot == set_end || dot + 1 == set_end) {
    std::memcpy(out, name, static_cast<std::size_t>(end - name) + 1);
    return;
  }
  const std::size_t before = static_cast<std::size_t>(dot + 1 - name);
  std::memcpy(out, name, before);
  char* at = out + before;
  bool digits_alone = true;
  for (const char* c = dot + 1; c != set_end; ++c) digits_alone = digits_alone && !is_letter(*c);
  if (digits_alone) {
    std::memcpy(at, "iso", 3);
    at += 3;
  }
  for (const char* c = dot + 1; c != set_end; ++c) {
    if (is_letter(*c)) *at++ = static_cast<char>(*c | 0x20);
    if (is_digit(*c)) *at++ = *c;
  }
  std::memcpy(at, set_end, static_cast<std::size_t>(end - set_end) + 1);
}

// A name the C library would look up at all: not empty, not too long, no path of its own.
bool may_be_looked_up(const char* name) {
  const std::size_t length = std::strlen(name);
  return length != 0 && length <= longest_name && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The locale's file in the folders, under the name as it stands, then normalized.
compiled_ctype in_folders(const char* name, const char* normalized, compiled_locale_places places) {
  const bool has_locale_path = places.locale_path != nullptr && places.locale_path[0] != '\0';
  const char* const candidates[] = {name, normalized};
  for (const char* candidate : candidates) {
    if (candidate == normalized && std::strcmp(name, normalized) == 0) break;
    if (has_locale_path) {
      const compiled_ctype found = in_locale_path(places.locale_path, candidate);
      if (found.descriptor >= 0) return found;
    }
    const compiled_ctype found = in_folder(places.folder, std::strlen(places.folder), candidate);
    if (found.descriptor >= 0) return found;
  }
  return no_ctype;
}

}  // namespace

compiled_locale_places system_locale_places(const char* locale_path) {
  return {locale_path, standard_folder, standard_archive};
}

compiled_ctype open_compiled_ctype(const char* locale_name, compiled_locale_places places) {
  if (!may_be_looked_up(locale_name)) return no_ctype;
  char normalized[longest_normalized_name + 1];
  normalized_name(locale_name, normalized);
  // The archive holds every name with its set normalized; with LOCPATH set it is not read.
  if (places.locale_path == nullptr || places.locale_path[0] == '\0') {
    const compiled_ctype found = in_archive(places.archive, normalized);
    if (found.descriptor >= 0) return found;
  }
  return in_folders(locale_name, normalized, places);
}

locale_bytes bytes_of(const compiled_ctype& ctype) {
  return {&ctype.descriptor, ctype.size, read_by_pread};
}

void close_compiled_ctype(compiled_ctype& ctype) {
  if (ctype.descriptor >= 0) close(ctype.descriptor);
  ctype = no_ctype;
}

bool charset_of_compiled_locale(const char* locale_name, compiled_locale_places places, char* out,
                                std::size_t size) {
  compiled_ctype ctype = open_compiled_ctype(locale_name, places);
  if (ctype.descriptor < 0) return false;
  const bool found = ctype_charset(bytes_of(ctype), ctype.record, out, size);
  close_compiled_ctype(ctype);
  return found;
}

compiled_locale_widths open_compiled_locale_widths(const char* locale_name,
                                                   compiled_locale_places places) {
  compiled_locale_widths widths{open_compiled_ctype(locale_name, places), {}};
  if (widths.ctype.descriptor < 0) return widths;
  widths.table = ctype_widths(bytes_of(widths.ctype), widths.ctype.record);
  if (widths.table.offset == 0) close_compiled_ctype(widths.ctype);
  return widths;
}

unsigned compiled_glyph_columns(const compiled_locale_widths& widths, char32_t code_point) {
  if (widths.ctype.descriptor < 0) return 0;
  return ctype_columns(bytes_of(widths.ctype), widths.table, code_point);
}
