// The two console streams of a run: text mode, and when their bytes go out.
//
// Every line feed goes out as carriage return and line feed. A stream on a terminal writes each
// formatted write out when it ends; a stream redirected to a file or a pipe collects its bytes in
// a 512-byte buffer and writes it out when it is full and when the run ends. Raw writes go
// straight to the standard error device, past the buffer and untranslated. Write failures
// (closed, full or broken outputs) are ignored: they change nothing else of the run.
#pragma once

#include "base/text.h"

enum class console_stream : unsigned char { output, error };

// Appends one piece of a formatted write, translating line feeds.
void console_put(console_stream stream, text_view piece);

// Ends a formatted write: on a terminal its bytes go out now.
void console_end_write(console_stream stream);

// One formatted write made of several pieces.
template <class... Pieces>
void console_write(console_stream stream, const Pieces&... pieces) {
  (console_put(stream, pieces), ...);
  console_end_write(stream);
}

// Bytes straight to the standard error device: unbuffered, untranslated.
void console_write_raw_error(text_view bytes);

// The end of the streams of a run: writes out what both hold, standard output first, then
// standard error. A later write starts them as a run does, finding each one's mode anew.
void console_flush_all();
