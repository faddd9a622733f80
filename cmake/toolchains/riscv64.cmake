# Linux riscv64: Debian's riscv64 cross compiler; the programs run under qemu-user with the
# cross C library as their root. long double is binary128 (little-endian), so the extended
# arithmetic is the integer emulation of the 80-bit format.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

set(CMAKE_C_COMPILER riscv64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
# The binary128 helpers behind long double (compare, convert) come from the static gcc run
# time, so that the program needs the C library alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc")

set(CMAKE_FIND_ROOT_PATH /usr/riscv64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 -L /usr/riscv64-linux-gnu)
# No clock library for this architecture here: the end-to-end table freezes the clock with the
# host's, preloaded into qemu itself, whose guest then reads the frozen clock too.
set(TARVEX_CLOCK_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
