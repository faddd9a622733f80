# Linux riscv64: Debian's riscv64 cross compiler; the programs run under qemu-user with the
# cross C library as their root. long double is binary128 (little-endian), so the extended
# values are the integer emulation of the 80-bit format (numeric/soft80/).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

set(tarvex_triple riscv64-linux-gnu)
set(tarvex_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
# No C library of the target's architecture beside the host's: qemu finds no conversion module
# of it, so the terminal rows of the 8-bit and multibyte sets are expected to skip (tests/e2e/skips.py).
set(TARVEX_E2E_BUILD_KINDS bare-cross-root)

# The binary128 helpers behind long double (compare, convert) come from the static gcc run
# time, so that the program needs the C library alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc")
