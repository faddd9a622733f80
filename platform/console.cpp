// The two console streams: text-mode translation, the terminal and file buffering rules.
#include "platform/console.h"

#include <cstring>

#include "platform/device.h"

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

// Copies bytes into the buffer, writing it out each time it fills.
void put_bytes(console_stream stream, stream_state& state, const char* bytes, std::size_t size) {
  while (size > 0) {
    if (state.used == file_buffer_size) write_out(stream, state);
    const std::size_t room = file_buffer_size - state.used;
    const std::size_t count = size < room ? size : room;
    std::memcpy(state.buffer + state.used, bytes, count);
    state.used += count;
    bytes += count;
    size -= count;
  }
}

}  // namespace

void console_put(console_stream stream, text_view piece) {
  stream_state& state = state_of(stream);
  const char* rest = piece.bytes;
  const char* const end = piece.bytes + piece.size;
  // Text mode: the runs between line feeds go as they are, each line feed as CR LF.
  while (rest != end) {
    const void* found = std::memchr(rest, '\n', static_cast<std::size_t>(end - rest));
    const char* line_end = found != nullptr ? static_cast<const char*>(found) : end;
    put_bytes(stream, state, rest, static_cast<std::size_t>(line_end - rest));
    if (line_end == end) break;
    put_bytes(stream, state, "\r\n", 2);
    rest = line_end + 1;
  }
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
