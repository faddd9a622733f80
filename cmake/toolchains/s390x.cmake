# Linux s390x: Debian's cross compiler; the programs run under qemu-user with the cross C
# library as their root. long double is binary128 and the byte order big-endian, so the extended
# values are the integer emulation of the 80-bit format (numeric/soft80/).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(tarvex_triple s390x-linux-gnu)
set(tarvex_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

# The binary128 helpers behind long double (compare, convert) come from the static gcc run
# time, so that the program needs the C library alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc")
