// The integer conversion of a count text. It never fails: a text without a number gives zero
// and whatever follows the number is ignored.
#pragma once

#include <cstdint>

// The integer conversion of a count: blanks and tabs, one sign directly before the digits,
// the digits up to the first other byte. A value beyond the signed 16-bit range saturates to
// 32767 or −32768.
std::int16_t parse_count(const char* text);
