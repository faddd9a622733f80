// The DOS calls of the DOS build (INT 21h), one inline routine each, for a program whose code,
// data and stack share the one segment of a .COM program.
#pragma once

#include <cstdint>

namespace dos {

// One write (AH=40h): the count of bytes written, or -1 where DOS refused (carry set).
inline std::int32_t write(std::uint16_t handle, const char* bytes, std::uint16_t count) {
  std::uint16_t result = 0x4000;
  bool refused = false;
  __asm__ volatile("int $0x21"
                   : "=@ccc"(refused), "+a"(result)
                   : "b"(handle), "c"(count), "d"(bytes)
                   : "memory");
  return refused ? -1 : result;
}

// The device information word of a handle (IOCTL AX=4400h), or 0 where the handle is not open.
inline std::uint16_t device_information(std::uint16_t handle) {
  std::uint16_t result = 0x4400;
  std::uint16_t information = 0;
  bool refused = false;
  __asm__ volatile("int $0x21"
                   : "=@ccc"(refused), "+a"(result), "=d"(information)
                   : "b"(handle));
  return refused ? 0 : information;
}

// The bit of the information word that marks a character device (console, NUL, a port).
constexpr std::uint16_t character_device = 0x80;

struct date {
  std::uint16_t year;    // 1980 to 2099
  std::uint8_t month;    // 1 to 12
  std::uint8_t day;      // 1 to 31
};

struct time_of_day {
  std::uint8_t hour;     // 0 to 23
  std::uint8_t minute;   // 0 to 59
  std::uint8_t second;   // 0 to 59
};

// The system date (AH=2Ah).
inline date system_date() {
  std::uint16_t result = 0x2A00;
  std::uint16_t year = 0;
  std::uint16_t month_day = 0;
  __asm__ volatile("int $0x21" : "+a"(result), "=c"(year), "=d"(month_day));
  return {year, static_cast<std::uint8_t>(month_day >> 8), static_cast<std::uint8_t>(month_day)};
}

// The system time (AH=2Ch); its hundredths are left out.
inline time_of_day system_time() {
  std::uint16_t result = 0x2C00;
  std::uint16_t hour_minute = 0;
  std::uint16_t second_hundredth = 0;
  __asm__ volatile("int $0x21" : "+a"(result), "=c"(hour_minute), "=d"(second_hundredth));
  return {static_cast<std::uint8_t>(hour_minute >> 8), static_cast<std::uint8_t>(hour_minute),
          static_cast<std::uint8_t>(second_hundredth >> 8)};
}

// The end of the process with its exit code (AH=4Ch).
[[noreturn]] inline void terminate(std::uint8_t code) {
  __asm__ volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | code)));
  __builtin_unreachable();
}

// One byte of another segment (the environment's), read through FS, which the compiled code
// never uses.
inline unsigned char far_byte(std::uint16_t segment, std::uint16_t offset) {
  unsigned char byte = 0;
  __asm__ volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                   : "=q"(byte)
                   : "r"(segment), "r"(static_cast<std::uint32_t>(offset)));
  return byte;
}

}  // namespace dos
