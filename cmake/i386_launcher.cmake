# How this machine starts an i386 program of the build, as tests/i386_launcher.py decides it
# (natively where the kernel runs one, else under qemu-i386; TARVEX_I386_VIA_QEMU=1 in the
# environment takes qemu), decided at each configure and said in its output.
#
# tarvex_i386_launcher(OUT ROOT WHAT [PROGRAM]): sets OUT to the words that go before the program
# (empty for the native way); ROOT is the folder of the i386 loader and libraries that qemu takes,
# WHAT names the programs in the message, PROGRAM (if given) one that may be no i386 program at
# all, which then runs as it is. Where neither way is open, OUT_FAILURE says why and what to
# install (else it is empty). Needs Python3_EXECUTABLE.
function(tarvex_i386_launcher out root what)
  set(program_arguments)
  if(ARGC GREATER 3)
    set(program_arguments --program ${ARGV3})
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/i386_launcher.py --cmake
            --root ${root} ${program_arguments}
    OUTPUT_VARIABLE answer ERROR_VARIABLE failure RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  set(${out}_FAILURE "" PARENT_SCOPE)
  if(NOT status EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    set(${out}_FAILURE "${what} cannot start: ${failure}" PARENT_SCOPE)
    return()
  endif()
  string(FIND "${answer}" "\n" line_end)
  string(SUBSTRING "${answer}" 0 ${line_end} words)
  math(EXPR why_start "${line_end} + 1")
  string(SUBSTRING "${answer}" ${why_start} -1 why)
  message(STATUS "${what}: ${why}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()
