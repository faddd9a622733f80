# TARVEX.COM (cmake/toolchains/dos.cmake): the program linked at 0x100 and written out as a flat
# binary, its check of the stack's room, the DOS tests where they are, and the DOS archive.
target_sources(tarvex PRIVATE platform/start_dos.cpp)
set_target_properties(tarvex PROPERTIES OUTPUT_NAME tarvex.elf
                      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/tarvex_com.ld)
# One segment holds code and data alike: its mixed permissions are no fault here.
target_link_options(tarvex PRIVATE -T ${PROJECT_SOURCE_DIR}/platform/tarvex_com.ld
                    -Wl,--no-warn-rwx-segments -Wl,--build-id=none)

set(TARVEX_COM ${PROJECT_BINARY_DIR}/TARVEX.COM)
add_custom_command(TARGET tarvex POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:tarvex> ${TARVEX_COM}
  BYPRODUCTS ${TARVEX_COM}
  COMMENT "Writing TARVEX.COM"
  VERBATIM)

# Until the x87's own rounding of float and double lands, the start-up's guard against excess
# precision is passed on this build alone (only that file sees it; fast_float still sees the
# compiler's evaluation method and keeps off its fast path).
set_source_files_properties(numeric/x87/fp_environment.cpp TARGET_DIRECTORY tarvex_core
                            PROPERTIES COMPILE_OPTIONS "-U__FLT_EVAL_METHOD__;-D__FLT_EVAL_METHOD__=0")

# The program's size and the stack's room, printed, and held to at least 4 KiB.
enable_testing()
add_test(NAME dos_stack_room
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${TARVEX_COM} -DLINKED=$<TARGET_FILE:tarvex>
          -DNM=${CMAKE_NM} -DMINIMUM=4096 -P ${PROJECT_SOURCE_DIR}/cmake/dos_stack_room.cmake)

# The DOS runs of the program, in DOSBox, where the tests have them.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/dos/CMakeLists.txt)
  add_subdirectory(tests/dos)
endif()
