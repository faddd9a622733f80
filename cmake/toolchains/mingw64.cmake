# Windows x86-64: Debian's mingw-w64 cross compiler; the programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: GoogleTest needs std::mutex, which the win32 model lacks.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Every program carries its own C++ and gcc run time: wine then finds only system libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine's own diagnostics would mix with the program's standard error.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine)

# fast_float's headers are the host's (Debian's libfast-float-dev, the same for every target); the
# target's root holds none.
set(TARVEX_FAST_FLOAT_DIR /usr/include/fast_float)
