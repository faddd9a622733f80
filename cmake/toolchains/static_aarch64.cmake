# Linux aarch64, static against musl (Debian's musl-dev:arm64 with the aarch64 cross compiler):
# runs under qemu-user, with the host's clock library preloaded into qemu for the cases with a
# clock of their own. long double is binary128 there, so the extended values are the integer
# emulation of the 80-bit format (numeric/soft80/).
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(tarvex_triple aarch64-linux-gnu)
set(tarvex_musl_triple aarch64-linux-musl)
set(tarvex_qemu qemu-aarch64)
set(tarvex_clock_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
