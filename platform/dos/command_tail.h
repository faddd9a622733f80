// The words of a command line as a Windows program's C library splits them, for the DOS build,
// whose command tail (the program segment prefix's) comes as one text.
//
// Blanks and tabs separate words; double quotes group: between them blanks and tabs are part of
// the word, and the quotes themselves are dropped (a pair of them gives an empty word). Inside a
// quoted part, two double quotes give one literal double quote and end the quoted part: the
// older of the two readings of Windows' C run-times (wine's C library, under which the Windows
// build's tests run, takes the later one and keeps the quoted part open).
// Backslashes are literal except before a double quote: 2n backslashes and a quote give n
// backslashes and a grouping quote, 2n + 1 backslashes and a quote give n backslashes and a
// literal quote.
#pragma once

#include <cstddef>

// The most words that a text of `size` bytes can hold: every word but the last ends in a blank.
constexpr std::size_t most_words(std::size_t size) { return (size + 1) / 2; }

// Splits the text into `words`; writes each word, terminated, into `storage` (room for 2 * size
// bytes at least: every word its terminator) and its start into `words` (room for
// most_words(size)). Returns the count of words.
std::size_t split_command_tail(const char* text, std::size_t size, char* storage, char** words);
