# What the static Linux toolchains share: Debian's gcc for the target (tarvex_triple) compiling
# against musl's headers and linking musl's C library statically (Debian's musl-dev of the
# target's architecture, whose files sit under tarvex_musl_triple), through musl's specs file for
# the link. The C++ compiler keeps libstdc++'s headers, which need only the small shim in
# musl_include/; the program links nothing of libstdc++. A program that runs on the host with
# tarvex_qemu set runs under it; the end-to-end table freezes the clock with the host's clock
# library preloaded into qemu (a static program takes no preloaded library itself).
set(CMAKE_SYSTEM_NAME Linux)
# musl has no locale data: the rows that expect a locale's own set are expected to skip
# (tests/e2e/skips.py).
set(TARVEX_E2E_BUILD_KINDS musl)

set(CMAKE_C_COMPILER ${tarvex_triple}-gcc)
set(CMAKE_CXX_COMPILER ${tarvex_triple}-g++)

set(tarvex_musl_include /usr/include/${tarvex_musl_triple})
set(tarvex_musl_library /usr/lib/${tarvex_musl_triple})
if(NOT EXISTS ${tarvex_musl_library}/musl-gcc.specs)
  message(FATAL_ERROR "musl for ${tarvex_musl_triple} not found: apt-get install musl-dev "
                      "(of the target's architecture) and musl-tools")
endif()

# The C++ compiler's own header folders (libstdc++'s, then gcc's), in its order, from its search
# list: -nostdinc drops them with the C library's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null
                OUTPUT_QUIET ERROR_VARIABLE tarvex_search_list)
string(REGEX REPLACE ".*search starts here:\n(.*)End of search list.*" "\\1"
       tarvex_search_list "${tarvex_search_list}")
string(REGEX MATCHALL "[^ \n]+" tarvex_search_list "${tarvex_search_list}")
set(tarvex_cxx_header_flags "")
foreach(folder IN LISTS tarvex_search_list)
  if(folder MATCHES "/c\\+\\+/|/gcc/.*/include$")
    string(APPEND tarvex_cxx_header_flags " -isystem ${folder}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE tarvex_gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)

set(CMAKE_C_FLAGS_INIT "-nostdinc -isystem ${tarvex_gcc_include} -isystem ${tarvex_musl_include}")
set(CMAKE_CXX_FLAGS_INIT
    "-nostdinc${tarvex_cxx_header_flags} -isystem ${CMAKE_CURRENT_LIST_DIR}/musl_include -isystem ${tarvex_musl_include}")
# The program stays position-independent, so that its addresses are randomised like every other
# program's: a static one relocates itself (musl's rcrt1.o), about 810 instructions a run.
# musl's specs file knows -static alone; its copy in the build folder takes -static-pie too.
file(READ ${tarvex_musl_library}/musl-gcc.specs tarvex_specs)
set(tarvex_start_file "%{!shared: ${tarvex_musl_library}/Scrt1.o}")
set(tarvex_static_option "%{static:-static}")
string(FIND "${tarvex_specs}" "${tarvex_start_file}" tarvex_start_file_at)
string(FIND "${tarvex_specs}" "${tarvex_static_option}" tarvex_static_option_at)
if(tarvex_start_file_at EQUAL -1 OR tarvex_static_option_at EQUAL -1)
  message(FATAL_ERROR "${tarvex_musl_library}/musl-gcc.specs has changed: its start file or its "
                      "-static are not where this toolchain adds -static-pie")
endif()
string(REPLACE "${tarvex_start_file}"
       "%{static-pie: ${tarvex_musl_library}/rcrt1.o;!shared: ${tarvex_musl_library}/Scrt1.o}"
       tarvex_specs "${tarvex_specs}")
string(REPLACE "${tarvex_static_option}"
       "${tarvex_static_option} %{static-pie:-static -pie --no-dynamic-linker -z text}"
       tarvex_specs "${tarvex_specs}")
file(WRITE ${CMAKE_BINARY_DIR}/musl-static-pie.specs "${tarvex_specs}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-pie -specs=${CMAKE_BINARY_DIR}/musl-static-pie.specs")

set(CMAKE_FIND_ROOT_PATH ${tarvex_musl_library})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(tarvex_qemu)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${tarvex_qemu})
endif()
set(TARVEX_CLOCK_EMULATOR ${tarvex_clock_qemu})

# musl is linked into the program: the static tarball ships its notice, the copyright file of
# Debian's musl-dev (NAME=FILE, packaging.cmake).
set(TARVEX_RUNTIME_NOTICES "musl=/usr/share/doc/musl-dev/copyright")

# fast_float's headers are the host's (Debian's libfast-float-dev).
set(TARVEX_FAST_FLOAT_DIR /usr/include/fast_float)
