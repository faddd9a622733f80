# DOS: TARVEX.COM for a 386 or later with an x87, made by Debian's i686 cross compiler. -m16
# gives 32-bit code that runs in real mode (operand- and address-size prefixes); the program is
# freestanding, linked at 0x100 by platform/dos/tarvex_com.ld and written out as a flat binary.
# The target's C and C++ headers are used for their declarations and inline templates only: no
# library of them is linked (platform/dos/c_library.cpp has the few functions the program calls).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(TARVEX_DOS ON)

set(tarvex_triple i686-linux-gnu)
set(CMAKE_C_COMPILER ${tarvex_triple}-gcc)
set(CMAKE_CXX_COMPILER ${tarvex_triple}-g++)
set(CMAKE_OBJCOPY ${tarvex_triple}-objcopy)
set(CMAKE_FIND_ROOT_PATH /usr/${tarvex_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The compiler's checks link no program: there is no start-up to link them with.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# No position-independent code (one segment, one origin), no stack protector or unwind tables
# (nothing to call or read them), a 4-byte stack alignment (the stack is the segment's room).
set(tarvex_dos_flags "-m16 -march=i386 -fno-pic -fno-pie -fno-stack-protector -mpreferred-stack-boundary=2 -fno-asynchronous-unwind-tables -fno-unwind-tables")
set(CMAKE_C_FLAGS_INIT "${tarvex_dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${tarvex_dos_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -no-pie")

set(TARVEX_FAST_FLOAT_DIR /usr/include/fast_float)
