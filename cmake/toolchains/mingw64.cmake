# Windows x86-64: Debian's mingw-w64 cross compiler; the programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: GoogleTest needs std::mutex, which the win32 model lacks.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Every program carries its own C++ and gcc run time: wine then finds only system libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# So mingw-w64's start code and C library helpers are linked in: the ZIP ships their notice, the
# copyright file of Debian's mingw-w64-x86-64-dev (NAME=FILE, packaging.cmake).
set(TARVEX_RUNTIME_NOTICES "mingw-w64=/usr/share/doc/mingw-w64-x86-64-dev/copyright")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine's own diagnostics would mix with the program's standard error. Debian's wine command
# prefers the 32-bit loader where wine32 is installed too, which hands a 64-bit program on to
# wine64: each start then takes about 0.27 s of processor time, against 0.05 s from wine64
# itself, which the programs it starts find as their loader (WINELOADER).
find_program(TARVEX_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(TARVEX_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINELOADER=${TARVEX_WINE64} ${TARVEX_WINE64})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine)
endif()

# fast_float's headers are the host's (Debian's libfast-float-dev, the same for every target); the
# target's root holds none.
set(TARVEX_FAST_FLOAT_DIR /usr/include/fast_float)
