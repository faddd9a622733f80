# Linux ppc64el: Debian's cross compiler; the programs run under qemu-user with the cross C
# library as their root. long double is a pair of doubles (the ABI's default), so the extended
# values are the integer emulation of the 80-bit format (numeric/soft80/).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)

set(tarvex_triple powerpc64le-linux-gnu)
set(tarvex_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

# The helpers behind long double come from the static gcc run time, so that the program needs
# the C library alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc")
