// Writes tests/unit/x87_results.h: operations of the 80-bit extended format and the results that
// the x87 itself gives, as bit patterns, so that every platform can check its extended
// arithmetic against them. Build and run it on x86 (x86-64 or i386) with GCC or clang:
//
//     g++ -std=c++20 -O2 -o make_x87_results tools/make_x87_results.cpp
//     ./make_x87_results > tests/unit/x87_results.h
#include <cstdint>
#include <cstdio>
#include <cstring>

#if !defined(__x86_64__) && !defined(__i386__)
#error "the results come from the x87: build this on x86"
#endif

namespace {

struct bits {
  std::uint16_t sign_and_exponent;
  std::uint64_t significand;
};

long double value_of(bits b) {
  long double value = 0;
  std::memcpy(&value, &b.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &b.sign_and_exponent, 2);
  return value;
}

bits bits_of(long double value) {
  bits b{};
  std::memcpy(&b.significand, &value, 8);
  std::memcpy(&b.sign_and_exponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return b;
}

// Every operation rounds to a 64-bit significand, to nearest, all exceptions masked.
void set_x87_control() {
  const unsigned short control = 0x037F;
  __asm__ volatile("fldcw %0" : : "m"(control));
}

long double apply(char operation, long double a, long double b) {
  volatile long double x = a, y = b;  // computed at run time, on the x87
  switch (operation) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    default: return x / y;
  }
}

std::uint64_t state = 0x9E3779B97F4A7C15u;
std::uint64_t next_random() {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// A random value of the format: mostly near 1, some over the whole range, some denormal; the
// significand random, all ones or a few bits.
bits random_value() {
  const std::uint64_t choice = next_random();
  const std::uint16_t sign = (choice & 1) ? 0x8000 : 0;
  int biased = 0;
  switch ((choice >> 1) % 8) {
    case 0: biased = 0; break;                                      // denormal
    case 1: biased = 1 + static_cast<int>(next_random() % 0x7FFE); break;  // anywhere
    case 2: biased = 0x7FFE - static_cast<int>(next_random() % 4); break;  // near the top
    case 3: biased = 1 + static_cast<int>(next_random() % 70); break;      // near the bottom
    default: biased = 16383 - 70 + static_cast<int>(next_random() % 141);  // near 1
  }
  std::uint64_t significand = next_random();
  switch ((choice >> 4) % 4) {
    case 0: significand = ~std::uint64_t{0} << (next_random() % 64); break;
    case 1: significand = (std::uint64_t{1} << 63) | (std::uint64_t{1} << (next_random() % 63)) |
                          (next_random() & 0xFF);
            break;
    default: break;
  }
  if (biased == 0) {
    significand &= ~(std::uint64_t{1} << 63);
    if (significand == 0) significand = 1;
  } else {
    significand |= std::uint64_t{1} << 63;
  }
  return {static_cast<std::uint16_t>(sign | biased), significand};
}

void print_row(char operation, bits a, bits b) {
  const bits r = bits_of(apply(operation, value_of(a), value_of(b)));
  std::printf("    {'%c', {0x%04X, 0x%016llX}, {0x%04X, 0x%016llX}, {0x%04X, 0x%016llX}},\n",
              operation, a.sign_and_exponent, static_cast<unsigned long long>(a.significand),
              b.sign_and_exponent, static_cast<unsigned long long>(b.significand),
              r.sign_and_exponent, static_cast<unsigned long long>(r.significand));
}

constexpr std::uint64_t top = std::uint64_t{1} << 63;
constexpr std::uint64_t ones = ~std::uint64_t{0};

// Chosen operands: ties, carries, cancellation, denormals, overflow, zeros, infinities, NaNs.
const bits chosen[][2] = {
    {{0x3FFF, top}, {0x4000, 0xC000000000000000}},               // 1 and 3
    {{0x3FFF, top}, {0x4002, 0xA000000000000000}},               // 1 and 10
    {{0x3FFF, top}, {0x3FBF, top}},                              // 1 and 2^-64: a tie
    {{0x3FFF, top | 1}, {0x3FBF, top}},                          // odd and a tie
    {{0x3FFF, top}, {0x3FBF, 0xC000000000000000}},               // 1 and 1.5·2^-64
    {{0x3FFF, ones}, {0x3FBF, top}},                             // carry into the exponent
    {{0x3FFF, top}, {0xBFFE, ones}},                             // 1 − (1 − 2^-64)
    {{0x3FFF, top}, {0xBFFF, top}},                              // x − x
    {{0x3FFF, top}, {0x0000, 1}},                                // 1 and the smallest denormal
    {{0x0001, top}, {0x4000, 0xC000000000000000}},               // smallest normal and 3
    {{0x0000, 1}, {0x3FFE, top}},                                // smallest denormal and 1/2
    {{0x0000, 1}, {0x3FFE, 0xC000000000000000}},                 // smallest denormal and 3/4
    {{0x0000, 1}, {0x3FFF, 0xC000000000000000}},                 // smallest denormal and 3/2
    {{0x0000, 1}, {0x4000, 0xA000000000000000}},                 // smallest denormal and 5/2
    {{0x0000, 0x7FFFFFFFFFFFFFFF}, {0x0000, 1}},                 // denormals into the normal range
    {{0x0001, top}, {0x8000, 0x4000000000000000}},               // normal minus denormal
    {{0x7FFE, ones}, {0x4000, top}},                             // largest and 2
    {{0x7FFE, ones}, {0x7FBE, top}},                             // largest and half its ulp
    {{0x7FFE, top}, {0x3FFE, top}},                              // 2^16383 and 1/2
    {{0x4015, 0xB0BC000000000000}, {0x4041, 0x870E3AC9BD2A0000}},  // 22 and 21!, roughly
    {{0x401F, 0x8000000100000000}, {0x3FFF, 0xAAAAAAAAAAAAAAAB}},  // the 2^32 + 1 splitter
    {{0x0000, 0}, {0x8000, 0}},                                  // +0 and −0
    {{0x8000, 0}, {0x8000, 0}},                                  // −0 and −0
    {{0x8000, 0}, {0x4001, 0xA000000000000000}},                 // −0 and 5
    {{0x7FFF, top}, {0xFFFF, top}},                              // +∞ and −∞
    {{0x7FFF, top}, {0x7FFF, top}},                              // +∞ and +∞
    {{0x7FFF, top}, {0x0000, 0}},                                // +∞ and 0
    {{0x7FFF, top}, {0xC000, 0xC000000000000000}},               // +∞ and −3
    {{0x3FFF, top}, {0x0000, 0}},                                // 1 and 0
    {{0xBFFF, top}, {0x0000, 0}},                                // −1 and 0
    {{0x7FFF, 0xC000000000001234}, {0x3FFF, top}},               // a quiet NaN and 1
    {{0x3FFF, top}, {0xFFFF, 0xC000000000000042}},               // 1 and a quiet NaN
    // Which NaN the x87 passes on (made quiet): a quiet one before a signalling one; of two
    // alike the larger significand; of equal significands the positive one.
    {{0x7FFF, top | 0x1234}, {0x3FFF, top}},                     // a signalling NaN and 1
    {{0x7FFF, top | 0x3FFFFFFFFFFFFFFF}, {0xFFFF, 0xC000000000000001}},  // signalling, quiet
    {{0xFFFF, top | 0x0000000000000007}, {0x7FFF, top | 0x0000000000000009}},  // two signalling
    {{0xFFFF, 0xC000000000000009}, {0x7FFF, 0xC000000000000007}},  // two quiet, larger negative
    {{0xFFFF, top | 1}, {0x7FFF, top | 1}},                      // two signalling, equal
    {{0xFFFF, 0xC000000000000005}, {0x7FFF, 0xC000000000000005}},  // two quiet, equal
};

}  // namespace

int main() {
  set_x87_control();
  std::printf(
      "// Operations of the 80-bit extended format with the results of the x87 itself, written\n"
      "// by tools/make_x87_results.cpp on x86; do not edit. Each value is {sign and biased\n"
      "// exponent, significand with its explicit leading bit}.\n"
      "#pragma once\n\n"
      "#include <cstdint>\n\n"
      "struct x87_value {\n"
      "  std::uint16_t sign_and_exponent;\n"
      "  std::uint64_t significand;\n"
      "};\n\n"
      "struct x87_result {\n"
      "  char operation;  // '+', '-', '*' or '/'\n"
      "  x87_value a;\n"
      "  x87_value b;\n"
      "  x87_value result;\n"
      "};\n\n"
      "inline constexpr x87_result x87_results[] = {\n");
  const char operations[] = {'+', '-', '*', '/'};
  for (const auto& pair : chosen) {
    for (char operation : operations) {
      print_row(operation, pair[0], pair[1]);
      print_row(operation, pair[1], pair[0]);
    }
  }
  constexpr int random_rows_per_operation = 150;
  for (char operation : operations) {
    for (int i = 0; i < random_rows_per_operation; ++i) print_row(operation, random_value(), random_value());
  }
  std::printf("};\n");
}
