# Linux s390x: Debian's cross compiler; the programs run under qemu-user with the cross C
# library as their root. long double is binary128 and the byte order big-endian, so the extended
# values are the integer emulation of the 80-bit format (numeric/soft80/).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(tarvex_triple s390x-linux-gnu)
set(tarvex_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
# No C library of the target's architecture beside the host's: qemu finds no conversion module
# of it, so the terminal rows of the 8-bit and multibyte sets are expected to skip; the host's
# little-endian locale archive reads as no locale at all (tests/e2e/skips.py).
set(TARVEX_E2E_BUILD_KINDS bare-cross-root big-endian)

# The binary128 helpers behind long double (compare, convert) come from the static gcc run
# time, so that the program needs the C library alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc")
