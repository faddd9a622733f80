// The console's writes as the devices receive them: line ends, the 512-byte buffer of a
// redirected stream, the write-out of a terminal at the end of each formatted write, raw
// writes, and the order of the two streams at the exit. Runs on the in-memory devices.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

constexpr auto out = console_stream::output;
constexpr auto err = console_stream::error;
constexpr auto to_output = output_device::standard_output;
constexpr auto to_error = output_device::standard_error;

// One call on the console.
struct step {
  enum { put, end_write, raw_error, flush_all } call;
  console_stream stream;
  std::string text;
};

step put(console_stream stream, std::string text) { return {step::put, stream, std::move(text)}; }
step end_write(console_stream stream) { return {step::end_write, stream, {}}; }
step raw_error(std::string text) { return {step::raw_error, err, std::move(text)}; }
step flush_all() { return {step::flush_all, out, {}}; }

// One write as a device received it.
struct device_write_seen {
  output_device device;
  std::string bytes;
  bool operator==(const device_write_seen&) const = default;
};

struct console_case {
  const char* name;
  bool output_is_terminal;
  bool error_is_terminal;
  std::vector<step> steps;
  std::vector<device_write_seen> writes;  // in the order they arrived
};

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

const std::vector<console_case> console_cases = {
    // Redirected: the buffer goes out when full and at the exit, never at the end of a write.
    {"file: a short write waits for the exit", false, false,
     {put(err, "\t7.00"), end_write(err), put(err, "\n\t"), end_write(err), flush_all()},
     {{to_error, "\t7.00\r\n\t"}}},
    {"file: exactly 512 bytes stay until the exit", false, false,
     {put(err, repeated('a', 512)), end_write(err), flush_all()},
     {{to_error, repeated('a', 512)}}},
    {"file: the 513th byte writes out the full buffer", false, false,
     {put(err, repeated('a', 512)), end_write(err), put(err, "b"), end_write(err), flush_all()},
     {{to_error, repeated('a', 512)}, {to_error, "b"}}},
    {"file: a long write in 512-byte pieces, the rest at the exit", false, false,
     {put(err, repeated('a', 1300)), end_write(err), flush_all()},
     {{to_error, repeated('a', 512)}, {to_error, repeated('a', 512)}, {to_error, repeated('a', 276)}}},
    {"file: a line end split by the buffer's edge", false, false,
     {put(err, repeated('a', 511) + "\n"), end_write(err), flush_all()},
     {{to_error, repeated('a', 511) + "\r"}, {to_error, "\n"}}},
    {"file: a short piece's last word at the buffer's edge", false, false,
     {put(err, repeated('a', 500)), put(err, repeated('b', 13)), flush_all()},
     {{to_error, repeated('a', 500) + repeated('b', 12)}, {to_error, "b"}}},
    {"file: nothing written, nothing at the exit", false, false, {flush_all()}, {}},

    // Terminal: each formatted write goes out when it ends, in pieces of at most 512 bytes.
    {"terminal: each write at its end", true, true,
     {put(err, "\t"), put(err, "7.00"), end_write(err), put(err, "\n\t"), end_write(err),
      flush_all()},
     {{to_error, "\t7.00"}, {to_error, "\r\n\t"}}},
    {"terminal: a long write in 512-byte pieces, the rest at its end", true, true,
     {put(err, repeated('a', 700)), end_write(err), flush_all()},
     {{to_error, repeated('a', 512)}, {to_error, repeated('a', 188)}}},
    {"terminal: a line end split by the buffer's edge", true, true,
     {put(out, repeated('a', 511) + "\n\n"), end_write(out)},
     {{to_output, repeated('a', 511) + "\r"}, {to_output, "\n\r\n"}}},
    {"terminal: an empty write writes nothing", true, true,
     {put(out, ""), end_write(out), flush_all()}, {}},

    // The two streams: the exit writes out standard output first, whatever came first.
    {"both redirected: standard output first at the exit", false, false,
     {put(err, "error"), end_write(err), put(out, "output"), end_write(out), flush_all()},
     {{to_output, "output"}, {to_error, "error"}}},
    {"terminal output, redirected error: output at once, error at the exit", true, false,
     {put(err, "error"), end_write(err), put(out, "\a"), end_write(out), flush_all()},
     {{to_output, "\a"}, {to_error, "error"}}},
    {"redirected output, terminal error: error at once, output at the exit", false, true,
     {put(out, "\a"), end_write(out), put(err, "error\n"), end_write(err), flush_all()},
     {{to_error, "error\r\n"}, {to_output, "\a"}}},

    // Raw writes go straight to the error device, past the buffer and untranslated.
    {"raw: before what the redirected buffer holds", false, false,
     {put(err, "held"), end_write(err), raw_error("pow: DOMAIN error\r\n"), raw_error("\n"),
      flush_all()},
     {{to_error, "pow: DOMAIN error\r\n"}, {to_error, "\n"}, {to_error, "held"}}},
    {"raw: between the writes of a terminal", true, true,
     {put(err, "a"), end_write(err), raw_error("\x9A" "berlauf"), put(err, "b"), end_write(err)},
     {{to_error, "a"}, {to_error, "\x9A" "berlauf"}, {to_error, "b"}}},
    {"raw: of any length, in one write", false, false,
     {raw_error(repeated('r', 1300))},
     {{to_error, repeated('r', 1300)}}},
};

// The run's writes, each with the bytes it carried (cut from the devices' bytes in order).
std::vector<device_write_seen> writes_seen() {
  std::size_t count = 0;
  const device_write_record* records = memory_device_writes(count);
  const text_view all = memory_devices_in_order();
  std::vector<device_write_seen> seen;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    seen.push_back({records[i].device, std::string(all.bytes + at, records[i].size)});
    at += records[i].size;
  }
  return seen;
}

std::string shown(const std::vector<device_write_seen>& writes) {
  std::string text;
  for (const device_write_seen& w : writes) {
    text += w.device == to_output ? "\n  output " : "\n  error  ";
    text += std::to_string(w.bytes.size()) + " bytes: ";
    text += w.bytes.size() <= 40 ? w.bytes : w.bytes.substr(0, 20) + "...";
  }
  return text;
}

TEST(Console, Table) {
  for (const console_case& c : console_cases) {
    console_flush_all();  // the end of the case before
    reset_memory_devices(c.output_is_terminal, c.error_is_terminal);
    for (const step& s : c.steps) {
      const text_view text{s.text.data(), s.text.size()};
      switch (s.call) {
        case step::put: console_put(s.stream, text); break;
        case step::end_write: console_end_write(s.stream); break;
        case step::raw_error: console_write_raw_error(text); break;
        case step::flush_all: console_flush_all(); break;
      }
    }
    const std::vector<device_write_seen> seen = writes_seen();
    EXPECT_EQ(seen, c.writes) << c.name << "\nexpected:" << shown(c.writes)
                              << "\ngot:" << shown(seen);
  }
}

// The console spelled one byte at a time: each line feed as CR LF, a full buffer written out
// before the next byte, a terminal's buffer at the end of each write, everything at the exit.
struct reference_console {
  bool terminal;
  std::string buffer;
  std::vector<device_write_seen> writes;

  void put_byte(char byte) {
    if (buffer.size() == 512) write_out();
    buffer += byte;
  }
  void put(const std::string& text) {
    for (const char c : text) {
      if (c == '\n') put_byte('\r');
      put_byte(c);
    }
  }
  void end_write() {
    if (terminal) write_out();
  }
  void write_out() {
    if (buffer.empty()) return;
    // Swapped into a new record: g++ 12 warns of a copy out of bounds where none is (-O3, 32-bit).
    writes.emplace_back().device = to_error;
    writes.back().bytes.swap(buffer);
  }
};

// A byte of a random text: any of the 256, with those weighted that a search for line feeds a
// word at a time can take for one: the line feed itself, CR and VT beside it, 0x8A (a line feed
// with the top bit set) and every upper byte, whose top bit a borrow across bytes could mark.
char drawn_byte(std::mt19937& random) {
  constexpr unsigned char near_line_feed[] = {'\r', '\v', 0x8A};
  switch (random() % 8) {
    case 0:
      return '\n';
    case 1:
      return static_cast<char>(near_line_feed[random() % 3]);
    case 2:
    case 3:
      return static_cast<char>(0x80 + random() % 0x80);
    default:
      return static_cast<char>(random() % 0x100);
  }
}

// Pieces of every length up to more than a buffer, of every byte, with line feeds anywhere (the
// buffer's edge and a word's last byte too), as the reference writes them.
TEST(Console, AsTheReferenceOneByteAtATime) {
  std::mt19937 random(20261231);
  for (int round = 0; round < 600; ++round) {
    reference_console reference{round % 2 == 0, {}, {}};
    console_flush_all();
    reset_memory_devices(reference.terminal, reference.terminal);
    const int pieces = 1 + static_cast<int>(random() % 6);
    for (int piece = 0; piece < pieces; ++piece) {
      // Short pieces too, whose last word meets the buffer's edge.
      std::string text(random() % 3 == 0 ? 8 + random() % 8 : random() % 700, 'a');
      for (char& c : text) c = drawn_byte(random);
      console_put(err, {text.data(), text.size()});
      reference.put(text);
      if (random() % 2 == 0) {
        console_end_write(err);
        reference.end_write();
      }
    }
    console_flush_all();
    reference.write_out();
    EXPECT_EQ(writes_seen(), reference.writes) << "round " << round;
  }
}

}  // namespace
