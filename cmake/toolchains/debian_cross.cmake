# What every Linux toolchain file here shares: Debian's cross compilers for the target's triple
# (tarvex_triple), their C library as the root to search, and for a target that does not run on
# the host, qemu-user (tarvex_qemu) with that root. A target without a clock library of its own
# (tarvex_guest_clock_library not set) has the end-to-end table freeze the clock with the host's,
# preloaded into qemu itself, whose guest then reads the frozen clock too.
set(CMAKE_C_COMPILER ${tarvex_triple}-gcc)
set(CMAKE_CXX_COMPILER ${tarvex_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${tarvex_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(tarvex_qemu)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${tarvex_qemu} -L /usr/${tarvex_triple})
  if(NOT tarvex_guest_clock_library)
    set(TARVEX_CLOCK_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
endif()

# fast_float's headers are the host's (Debian's libfast-float-dev, the same for every target); the
# target's root holds none.
set(TARVEX_FAST_FLOAT_DIR /usr/include/fast_float)
