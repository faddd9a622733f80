# Linux armhf: Debian's cross compiler (ARMv7, VFP, hard-float calls); the programs run under
# qemu-user with the cross C library as their root. long double is a double there, so the
# extended values are the integer emulation of the 80-bit format (numeric/soft80/). time_t is
# 64 bits wide, as on every 32-bit target (CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)

set(tarvex_triple arm-linux-gnueabihf)
set(tarvex_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
# No C library of the target's architecture beside the host's: qemu finds no conversion module
# of it, so the terminal rows of the 8-bit and multibyte sets are expected to skip (tests/e2e/skips.py).
set(TARVEX_E2E_BUILD_KINDS bare-cross-root)
