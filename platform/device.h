// The system's side of the console: the two output devices, their writes and their kind.
// A build for in-memory runs (tests, fuzzing) links another implementation of these.
#pragma once

#include <cstddef>

enum class output_device : unsigned char { standard_output = 1, standard_error = 2 };

// Writes all bytes if it can; failures are ignored and never end or signal the process.
void device_write(output_device device, const char* bytes, std::size_t size);

// Whether the device is a terminal (each formatted write goes out at once) or a file or pipe.
bool device_is_terminal(output_device device);
