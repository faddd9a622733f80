// The two console streams: text-mode translation, the terminal and file buffering rules.
#include "platform/console.h"

#include <cstdint>

#include "platform/device.h"
#include "base/eight_bytes.h"

namespace {

// A redirected stream holds this many bytes before it writes them out.
constexpr std::size_t file_buffer_size = 512;

enum class stream_mode : unsigned char { unknown, terminal, file };

struct stream_state {
  stream_mode mode;
  std::size_t used;
  char buffer[file_buffer_size];
};

// Zero-initialised: the mode is found at the first write, so a run that writes nothing asks nothing.
stream_state streams[2];

output_device device_of(console_stream stream) {
  return stream == console_stream::output ? output_device::standard_output
                                          : output_device::standard_error;
}

stream_state& state_of(console_stream stream) {
  stream_state& state = streams[stream == console_stream::output ? 0 : 1];
  if (state.mode == stream_mode::unknown) {
    state.mode = device_is_terminal(device_of(stream)) ? stream_mode::terminal : stream_mode::file;
  }
  return state;
}

void write_out(console_stream stream, stream_state& state) {
  if (state.used == 0) return;
  device_write(device_of(stream), state.buffer, state.used);
  state.used = 0;
}

// The top bit of each of the eight bytes that is a line feed, and maybe of bytes after one: the
// lowest is exact (a borrow reaches higher bytes only), and it is zero where none is.
std::uint64_t line_feed_bits(std::uint64_t eight) {
  const std::uint64_t other = eight ^ ('\n' * low_bits);  // zero bytes where the line feeds are
  return (other - low_bits) & ~other & top_bits;
}

// Where the next byte goes: to, or the buffer's start once a full buffer is written out.
char* room_for_a_byte(console_stream stream, stream_state& state, char* to) {
  if (to != state.buffer + file_buffer_size) return to;
  state.used = file_buffer_size;
  write_out(stream, state);
  return state.buffer;
}

}  // namespace

// Text mode: every line feed goes as CR LF. Where the buffer has room for the piece even if each
// of its bytes were a line feed, the runs up to a line feed go into it as they are, each line
// feed after them as CR LF; otherwise, on the way to the buffer's end, the bytes go one by one.
void console_put(console_stream stream, text_view piece) {
  stream_state& state = state_of(stream);
  const char* rest = piece.bytes;
  const char* const end = piece.bytes + piece.size;
  char* to = state.buffer + state.used;
  if (static_cast<std::size_t>(state.buffer + file_buffer_size - to) / 2 >= piece.size) {
    for (;;) {
      const std::size_t kept = copy_before_mark<line_feed_bits>(piece.bytes, rest, end, to);
      rest += kept;
      to += kept;
      if (rest == end) break;
      *to++ = '\r';
      *to++ = *rest++;
    }
  }
  for (; rest != end; ++rest) {
    to = room_for_a_byte(stream, state, to);
    if (*rest == '\n') {
      *to++ = '\r';
      to = room_for_a_byte(stream, state, to);
    }
    *to++ = *rest;
  }
  state.used = static_cast<std::size_t>(to - state.buffer);
}

void console_end_write(console_stream stream) {
  stream_state& state = state_of(stream);
  if (state.mode == stream_mode::terminal) write_out(stream, state);
}

void console_write_raw_error(text_view bytes) {
  device_write(output_device::standard_error, bytes.bytes, bytes.size);
}

void console_flush_all() {
  write_out(console_stream::output, streams[0]);
  write_out(console_stream::error, streams[1]);
  streams[0].mode = stream_mode::unknown;
  streams[1].mode = stream_mode::unknown;
}
