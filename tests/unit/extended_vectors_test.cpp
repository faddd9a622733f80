// The extended arithmetic against outside vectors of the 80-bit format with the x87's settings
// (round to nearest even, 64-bit precision): every result bit for bit, a NaN's too. The files
// are outside data (outside_data.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "numeric/extended.h"
#include "numeric/soft80/extended_arithmetic.h"
#include "outside_data.h"

namespace {

// A value as the vectors write it: 20 hex digits, sign and exponent in the first 4, then the
// significand.
bool read_value(const char*& text, extended_fields& value) {
  std::uint64_t digits[2] = {0, 0};  // the first 4 digits, then the other 16
  for (int i = 0; i < 20; ++i) {
    const char c = *text++;
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return false;
    std::uint64_t& part = digits[i < 4 ? 0 : 1];
    part = part << 4 | static_cast<std::uint64_t>(digit);
  }
  value = fields_of_stored(static_cast<std::uint16_t>(digits[0]), digits[1]);
  return *text == ' ' && *text++ == ' ';
}

std::string shown(extended_fields value) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X%016llX", sign_and_exponent_of(value),
                static_cast<unsigned long long>(value.significand));
  return text;
}

bool same(extended_fields a, extended_fields b) {
  return a.negative == b.negative && a.biased_exponent == b.biased_exponent &&
         a.significand == b.significand;
}

struct vector_file {
  const char* name;
  extended_fields (*emulated)(extended_fields, extended_fields);
  extended (*platform)(extended, extended);
};

extended platform_add(extended a, extended b) { return extended_add(a, b); }
extended platform_subtract(extended a, extended b) { return extended_subtract(a, b); }
extended platform_multiply(extended a, extended b) { return extended_multiply(a, b); }
extended platform_divide(extended a, extended b) { return extended_divide(a, b); }

const vector_file vector_files[] = {
    {"extF80_add.txt", soft80::add, platform_add},
    {"extF80_sub.txt", soft80::subtract, platform_subtract},
    {"extF80_mul.txt", soft80::multiply, platform_multiply},
    {"extF80_div.txt", soft80::divide, platform_divide},
    {"extF80_add_nan.txt", soft80::add, platform_add},
    {"extF80_sub_nan.txt", soft80::subtract, platform_subtract},
    {"extF80_mul_nan.txt", soft80::multiply, platform_multiply},
    {"extF80_div_nan.txt", soft80::divide, platform_divide},
};

// Every vector of every file, through the emulation and through the representation that the
// build chose (the x87 itself, or the emulation again). The program never divides by zero, and
// the sanitizer build counts such a division as a fault, so those vectors are left to the
// emulation alone.
TEST(ExtendedVectors, EveryResultBitForBit) {
  const std::string folder = outside_data_folder("extf80-vectors");
  int files_read = 0;
  long vectors = 0;
  int mismatches = 0;  // counted in full, the first few shown
  constexpr int shown_mismatches = 20;
  for (const vector_file& file : vector_files) {
    const std::string path = folder + "/" + file.name;
    std::FILE* stream = std::fopen(path.c_str(), "r");
    if (stream == nullptr) continue;
    ++files_read;
    char line[128];
    while (std::fgets(line, sizeof line, stream) != nullptr) {
      const char* text = line;
      extended_fields a{}, b{}, expected{};
      ASSERT_TRUE(read_value(text, a) && read_value(text, b) && read_value(text, expected))
          << file.name << ": unreadable line " << line;
      ++vectors;
      const extended_fields emulated = file.emulated(a, b);
      if (!same(emulated, expected) && ++mismatches <= shown_mismatches) {
        ADD_FAILURE() << file.name << ": " << shown(a) << " " << shown(b) << ": emulation "
                      << shown(emulated) << ", expected " << shown(expected);
      }
      if (file.platform == platform_divide && is_zero(b)) continue;
      const extended_fields platform = fields_of(file.platform(extended_from(a), extended_from(b)));
      if (!same(platform, expected) && ++mismatches <= shown_mismatches) {
        ADD_FAILURE() << file.name << ": " << shown(a) << " " << shown(b) << ": platform "
                      << shown(platform) << ", expected " << shown(expected);
      }
    }
    std::fclose(stream);
  }
  LEAVE_TEST_WITHOUT_OUTSIDE_DATA(files_read > 0, folder);
  EXPECT_EQ(mismatches, 0) << "of " << vectors << " vectors in " << files_read << " files";
}

}  // namespace
