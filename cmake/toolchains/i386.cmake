# Linux i386: Debian's i686 cross compiler with its own defaults (-march=i686, no SSE: doubles and
# floats on the x87, FLT_EVAL_METHOD 2); the test programs run natively on an x86-64 host with the
# i386 C library installed, or under qemu-i386 where its kernel runs no 32-bit program
# (tests/CMakeLists.txt decides). time_t is 64 bits wide, as on every 32-bit target
# (CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(tarvex_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

# The test programs carry their C++ run time, so that the host needs only the i386 C library.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")

# Debian's i386 clock library does not see the 64-bit time calls: the end-to-end cases with a
# clock of their own run under qemu-i386 with the host's clock library preloaded into qemu.
set(TARVEX_CLOCK_EMULATOR qemu-i386 -L /usr/${tarvex_triple})
