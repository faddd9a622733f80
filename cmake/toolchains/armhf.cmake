# Linux armhf: Debian's cross compiler (ARMv7, VFP, hard-float calls); the programs run under
# qemu-user with the cross C library as their root. long double is a double there, so the
# extended arithmetic is the integer emulation of the 80-bit format.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
# No clock library for this architecture here: the end-to-end table freezes the clock with the
# host's, preloaded into qemu itself, whose guest then reads the frozen clock too.
set(TARVEX_CLOCK_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
