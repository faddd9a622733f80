// Fuzzes whole runs: an argument vector, the kind of both output devices and the clock come
// from the fuzzer's bytes, the run goes through run_command_line with the in-memory seams, and
// its exit code and both outputs are checked against what the rules allow for that vector.
//
// Input: byte 0 holds flags (bit 0 standard output is a terminal, bit 1 standard error is a
// terminal, bit 2 no argument at all: argc 0, bit 3 memory refused); bytes 1 to 4 the first
// clock reading and bytes
// 5 to 8 the step between readings (little-endian, signed); the rest, split at NUL bytes, is
// the argument vector from argument 0 on.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "front/command_line.h"
#include "numeric/fp_environment.h"
#include "numeric/parse_count.h"
#include "numeric/parse_operand.h"
#include "platform/console.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

constexpr std::size_t header_size = 9;
constexpr std::size_t most_arguments = 64;

// F(21) to F(30) take from 28 thousand to 2.7 million calls, too slow to fuzz by the million;
// the unit tests hold every one of them.
constexpr int fastest_skipped_fibonacci = 21;

// ---- Expected texts: the end-to-end table's (expected_texts.h, made from tests/e2e at build
// time), so that each is spelled once for both ----

const std::string usage_output{expected_texts::usage_stdout};
const std::string usage_error{expected_texts::usage_stderr};
const std::string help_before_name{expected_texts::help_before_name};
const std::string help_after_name{expected_texts::help_after_name};
const std::string overflow_report{expected_texts::overflow_report};
const std::string invalid_report{expected_texts::invalid_report};
const std::string domain_report{expected_texts::domain_report};
// The draw's refusal is in no row of the table: a run cannot be refused its memory there.
const std::string lotto_refusal =
    "\r\n\tDiese Verarbeitung ist derzeit nicht m\x94glich : \r\n\tZuwenig Speicherplatz !";
const std::string closing_line{expected_texts::closing_line};

std::string in_text_mode(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// ---- One run's input ----

struct run_input {
  bool output_terminal;
  bool error_terminal;
  bool memory_refused;
  std::int32_t first_reading;
  std::int32_t step;
  std::vector<std::string> arguments;  // empty for argc 0
};

run_input input_of(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[header_size] = {};
  std::memcpy(header, data, size < header_size ? size : header_size);
  run_input input{(header[0] & 1) != 0, (header[0] & 2) != 0, (header[0] & 8) != 0, 0, 0, {}};
  std::uint32_t first = 0;
  std::uint32_t step = 0;
  for (int i = 3; i >= 0; --i) {
    first = first << 8 | header[1 + i];
    step = step << 8 | header[5 + i];
  }
  input.first_reading = static_cast<std::int32_t>(first);
  input.step = static_cast<std::int32_t>(step);
  if ((header[0] & 4) != 0) return input;
  std::string argument;
  for (std::size_t i = header_size; i < size; ++i) {
    if (data[i] != 0) {
      argument += static_cast<char>(data[i]);
    } else if (input.arguments.size() < most_arguments) {
      input.arguments.push_back(argument);
      argument.clear();
    }
  }
  if (input.arguments.size() < most_arguments) input.arguments.push_back(argument);
  return input;
}

struct vector_of_texts {
  int count;
  const char* const* texts;
};

void run(void* context) {
  const auto* vector = static_cast<const vector_of_texts*>(context);
  end_run(run_command_line(vector->count, vector->texts));
}

// ---- Matching an output against the texts it may hold ----

[[noreturn]] void fail(const run_input& input, const char* why, const std::string& detail = "") {
  std::fprintf(stderr, "whole run with %zu arguments:", input.arguments.size());
  for (const std::string& a : input.arguments) std::fprintf(stderr, " [%s]", a.c_str());
  std::fprintf(stderr, "\n  %s%s\n", why, detail.c_str());
  std::abort();
}

struct reader {
  const std::string& text;
  std::size_t at;

  bool take(const std::string& expected) {
    if (text.compare(at, expected.size(), expected) != 0) return false;
    at += expected.size();
    return true;
  }
  std::size_t digits() {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - start;
  }
  // A result of format_fixed: -?(0|[1-9][0-9]*) and for decimals above 0 "." and that many.
  bool fixed(unsigned decimals, bool infinity_allowed) {
    if (at < text.size() && text[at] == '-') ++at;
    if (infinity_allowed && take("1.#INF")) return true;
    const std::size_t start = at;
    const std::size_t integer_digits = digits();
    if (integer_digits == 0 || (integer_digits > 1 && text[start] == '0')) return false;
    if (decimals == 0) return true;
    return take(".") && digits() == decimals;
  }
};

std::string factorial_text(int n) {
  // n! for n up to 22 needs 22 digits; exact in unsigned 128-bit arithmetic.
  __extension__ typedef unsigned __int128 wide;
  wide value = 1;
  for (int i = 2; i <= n; ++i) value *= static_cast<unsigned>(i);
  std::string digits;
  do {
    digits.insert(0, 1, static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

std::string fibonacci_text(int n) {
  long earlier = 0;
  long later = 1;
  for (int i = 0; i < n; ++i) {
    const long next = earlier + later;
    earlier = later;
    later = next;
  }
  return std::to_string(earlier);
}

// The draw for a seed: the generator's steps, redraws of taken numbers, ascending, "%4d" each.
std::string lotto_text(std::uint16_t seed) {
  std::uint32_t state = seed;
  int numbers[6];
  for (int i = 0; i < 6; ++i) {
    for (;;) {
      state = state * 214013u + 2531011u;
      const int number = static_cast<int>((state >> 16) & 0x7FFF) % 49 + 1;
      bool taken = false;
      for (int k = 0; k < i; ++k) taken = taken || numbers[k] == number;
      if (!taken) {
        numbers[i] = number;
        break;
      }
    }
  }
  std::string text = "\r\n\t";
  for (int i = 0; i < 6; ++i) {
    int smallest = i;
    for (int k = i + 1; k < 6; ++k) smallest = numbers[k] < numbers[smallest] ? k : smallest;
    std::swap(numbers[i], numbers[smallest]);
    char field[8];
    std::snprintf(field, sizeof field, "%4d", numbers[i]);
    text += field;
  }
  return text;
}

// From 2^128 − 2^104 · ½ on, an operand rounds beyond the single range.
constexpr double single_overflow_bound = 0x1p128 - 0x1p103;
bool overflows_single(double v) { return !std::isinf(v) && std::fabs(v) >= single_overflow_bound; }

// Whether pow(x, y) lies outside the power's domain, by the classes of its operands.
bool outside_power_domain(double x, double y) {
  if (x == -INFINITY) return true;
  if (x == INFINITY) return y == 0;
  if (x == 0) return !(y > 0);
  if (x > 0 || y == 0) return false;
  return std::isinf(y) || std::trunc(y) != y || std::fabs(y) >= 0x1p64;
}

// A redirected stream writes out whole buffers of 512 bytes, and the rest at the exit. The
// domain report's three raw writes come first on standard error, past the buffer.
void check_buffered_writes(const run_input& input, const std::string& out, const std::string& err) {
  std::size_t count = 0;
  const device_write_record* writes = memory_device_writes(count);
  for (const output_device device : {output_device::standard_output, output_device::standard_error}) {
    if (device_is_terminal(device)) continue;
    const std::string& bytes = device == output_device::standard_output ? out : err;
    const bool reported = device == output_device::standard_error && bytes.starts_with(domain_report);
    unsigned raw_writes_left = reported ? 3 : 0;
    std::size_t written = reported ? domain_report.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (writes[i].device != device) continue;
      if (raw_writes_left > 0) {
        --raw_writes_left;
        continue;
      }
      written += writes[i].size;
      if (writes[i].size != 512 && written != bytes.size()) {
        fail(input, "a redirected stream wrote a part of its buffer before the exit");
      }
    }
    if (written != bytes.size()) fail(input, "the device's writes do not add up to its bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_fp_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const run_input input = input_of(data, size);
  const std::vector<std::string>& args = input.arguments;
  const int n = static_cast<int>(args.size());
  auto is = [&](int i, const char* text) { return i < n && args[static_cast<std::size_t>(i)] == text; };
  auto at = [&](int i) { return i < n ? args[static_cast<std::size_t>(i)].c_str() : ""; };

  // The gate, read from the rules.
  const bool passes = n >= 4 || (n == 3 && (is(2, "!") || is(2, "f"))) ||
                      (n == 2 && (is(1, "l") || is(1, "L")));
  const bool help = !passes && n == 2 && is(1, "/?");
  if (passes && is(2, "f") && parse_count(at(1)) >= fastest_skipped_fibonacci &&
      parse_count(at(1)) <= 30) {
    return -1;
  }

  std::vector<const char*> texts;
  for (const std::string& a : args) texts.push_back(a.c_str());
  texts.push_back(nullptr);
  const vector_of_texts vector{n, texts.data()};

  console_flush_all();  // the end of the run before
  reset_memory_devices(input.output_terminal, input.error_terminal);
  script_memory(input.memory_refused);
  script_clock(input.first_reading, input.step);
  const int code = static_cast<int>(run_in_memory(run, const_cast<vector_of_texts*>(&vector)));

  const text_view out_view = memory_device_bytes(output_device::standard_output);
  const text_view err_view = memory_device_bytes(output_device::standard_error);
  const std::string out(out_view.bytes, out_view.size);
  const std::string err(err_view.bytes, err_view.size);
  if (memory_devices_overflowed()) return 0;  // a help screen beyond a megabyte: nothing to check

  if (code != 0 && code != 1 && code != 2 && code != 129 && code != 132) {
    fail(input, "exit code outside 0, 1, 2, 129, 132: ", std::to_string(code));
  }

  if (!passes && !help) {
    if (code != 1 || out != usage_output || err != usage_error) fail(input, "not the usage screen");
    const text_view both = memory_devices_in_order();
    // Only a bell held in a buffer while standard error went out at once comes last.
    const std::string expected = !input.output_terminal && input.error_terminal
                                     ? usage_error + usage_output
                                     : usage_output + usage_error;
    if (std::string(both.bytes, both.size) != expected) fail(input, "usage screen out of order");
    check_buffered_writes(input, out, err);
    return 0;
  }
  if (help) {
    if (code != 2 || !out.empty() || err != help_before_name + in_text_mode(args[0]) + help_after_name) {
      fail(input, "not the help screen");
    }
    check_buffered_writes(input, out, err);
    return 0;
  }

  // The operator rows, as the rules give them; a fault ends the run with nothing but its report.
  std::string expected_fault;
  reader e{err, 0};
  reader o{out, 0};
  const bool basic = is(2, "+") || is(2, "-") || is(2, "*") || is(2, ":") || is(2, "/");
  if (basic) {
    const double b_operand = parse_operand(at(3));
    const double a_operand = parse_operand(at(1));
    // Narrowed to single precision, only zero and infinity matter here: up to 2^-150 (half the
    // smallest single, the tie going to the even 0) a value becomes zero.
    auto narrowed = [](double v) { return std::fabs(v) <= 0x1p-150 ? 0.0 : v; };
    const double a = narrowed(a_operand);
    const double b = narrowed(b_operand);
    const bool both_infinite = std::isinf(a) && std::isinf(b);
    if (overflows_single(b_operand) || overflows_single(a_operand)) {
      expected_fault = overflow_report;
    } else if ((is(2, "+") && both_infinite && (a > 0) != (b > 0)) ||
               (is(2, "-") && both_infinite && (a > 0) == (b > 0)) ||
               (is(2, "*") && ((std::isinf(a) && b == 0) || (a == 0 && std::isinf(b)))) ||
               ((is(2, ":") || is(2, "/")) && b != 0 && both_infinite)) {
      expected_fault = invalid_report;
    } else if ((is(2, ":") || is(2, "/")) && b == 0) {
      if (!e.take("Nicht definiert")) fail(input, "no refusal of the zero divisor");
    } else if (!(e.take("\t") && e.fixed(2, true))) {
      fail(input, "no result with two decimals");
    }
  }
  if (is(2, "**")) {
    const double b = parse_operand(at(3));
    const double a = parse_operand(at(1));
    if (outside_power_domain(a, b)) {
      if (!e.take(domain_report + "\t0.0000")) fail(input, "no domain report and 0.0000");
    } else if (!(e.take("\t") && e.fixed(4, false))) {
      fail(input, "no power with four decimals");
    }
  }
  if (is(2, "::")) {
    parse_operand(at(3));
    const double a = parse_operand(at(1));
    if (a == 0) {
      if (!o.take("\t0.00")) fail(input, "no 0.00 for the index 0");
    } else if (std::fabs(a) <= 0x1p-1024) {
      expected_fault = overflow_report;
    } else {
      const bool reported = e.take(domain_report);
      if (reported ? !o.take("\t0.0000") : !(o.take("\t") && o.fixed(4, false))) {
        fail(input, "no root with four decimals");
      }
    }
  }
  if (!expected_fault.empty()) {
    if (code != (expected_fault == overflow_report ? 132 : 129) || !out.empty() || err != expected_fault) {
      fail(input, "not the fault report alone, exit code ", std::to_string(code));
    }
    return 0;
  }
  if (is(2, "!")) {
    const int count = parse_count(at(1));
    if (!e.take(count > 22 ? std::string("\t Fakult\x84t nur bis einschlie\xE1lich 22 !")
                           : std::string("\t").append(factorial_text(count < 0 ? 0 : count)))) {
      fail(input, "not the factorial");
    }
  }
  if (is(2, "f")) {
    const int count = parse_count(at(1));
    if (!e.take(count > 30 ? std::string("\t Fibunacci-Zahlen nur bis einschlie\xE1lich 30 !")
                           : std::string("\t").append(fibonacci_text(count < 0 ? 0 : count)))) {
      fail(input, "not the Fibonacci number");
    }
  }
  unsigned readings = 1;
  if ((is(1, "l") || is(1, "L")) && input.memory_refused) {
    if (!e.take(lotto_refusal)) fail(input, "not the refusal of the draw's memory");
  } else if (is(1, "l") || is(1, "L")) {
    const auto seed = static_cast<std::uint16_t>(static_cast<std::uint32_t>(input.first_reading) +
                                                 static_cast<std::uint32_t>(input.step));
    ++readings;
    if (!e.take(lotto_text(seed))) fail(input, "not the draw for the clock's seed");
  }
  const auto running_time = static_cast<std::int32_t>(static_cast<std::uint32_t>(input.step) * readings);
  if (running_time != 0 && !e.take("\t\t\t Zeit: " + std::to_string(running_time) + " Sek.\r\n")) {
    fail(input, "no running-time line");
  }
  if (!e.take(closing_line) || e.at != err.size()) fail(input, "standard error does not end with the closing line");
  if (o.at != out.size()) fail(input, "more on standard output than the root's result");
  if (code != 0) fail(input, "a calculation run whose exit code is not 0");
  if (clock_readings_taken() != readings + 1) fail(input, "the clock was read an unexpected number of times");
  check_buffered_writes(input, out, err);

  return 0;
}
