# Whether this build has the tests: TARVEX_TESTS ON asks for them, OFF leaves them out, and AUTO
# takes them where GoogleTest is present. Sets tarvex_with_tests.
#
# Debian's GoogleTest library is built for the host only; a cross build compiles GoogleTest from
# Debian's source package (package googletest) for its own target.
set(TARVEX_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources to build for the target of a cross build")

set(tarvex_with_tests OFF)
if(NOT TARVEX_TESTS STREQUAL "OFF")
  if(NOT TARVEX_UNIT_TESTS)
    set(tarvex_with_tests ON)  # the end-to-end table alone, which needs no GoogleTest
  elseif(CMAKE_CROSSCOMPILING)
    if(EXISTS "${TARVEX_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
      set(tarvex_with_tests ON)
    endif()
  else()
    find_package(GTest QUIET)
    set(tarvex_with_tests ${GTest_FOUND})
  endif()

  if(NOT TARVEX_UNIT_TESTS)
    message(STATUS "Building the end-to-end tests without the GoogleTest suites (TARVEX_UNIT_TESTS)")
  elseif(tarvex_with_tests)
    message(STATUS "GoogleTest found: building the tests too (-DTARVEX_TESTS=OFF leaves them out)")
  elseif(TARVEX_TESTS STREQUAL "ON")
    message(FATAL_ERROR "TARVEX_TESTS is ON, but GoogleTest is missing: "
                        "apt-get install libgtest-dev (a cross build: googletest)")
  else()
    message(STATUS "GoogleTest not found: building the program alone, without the tests "
                   "(bash tests/run_all.sh installs what they need and runs them)")
  endif()
endif()
