# TARVEX.COM (cmake/toolchains/dos.cmake): the program linked at 0x100 and written out as a flat
# binary, its check of the stack's room, the DOS tests where they are, and the DOS archive.
target_sources(tarvex PRIVATE platform/dos/start.cpp)
set_target_properties(tarvex PROPERTIES OUTPUT_NAME tarvex.elf
                      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/dos/tarvex_com.ld)
# One segment holds code and data alike: its mixed permissions are no fault here.
target_link_options(tarvex PRIVATE -T ${PROJECT_SOURCE_DIR}/platform/dos/tarvex_com.ld
                    -Wl,--no-warn-rwx-segments -Wl,--build-id=none)

set(TARVEX_COM ${PROJECT_BINARY_DIR}/TARVEX.COM)
add_custom_command(TARGET tarvex POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:tarvex> ${TARVEX_COM}
  BYPRODUCTS ${TARVEX_COM}
  COMMENT "Writing TARVEX.COM"
  VERBATIM)

# The program's size and the stack's room, printed, and held to at least 4 KiB.
enable_testing()
add_test(NAME dos_stack_room
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${TARVEX_COM} -DLINKED=$<TARGET_FILE:tarvex>
          -DNM=${CMAKE_NM} -DMINIMUM=4096 -P ${PROJECT_SOURCE_DIR}/cmake/dos_stack_room.cmake)

# The DOS runs of the program, in DOSBox, where the tests have them.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/dos/CMakeLists.txt)
  add_subdirectory(tests/dos)
endif()

# The stack-probe build (tools/dos_stack_probe.cpp): STACKPRB.COM, TARVEX.COM that writes the
# deepest stack of its run after its output; built with the program, so that it keeps building.
add_executable(tarvex_stack_probe front/main.cpp platform/dos/start.cpp
               tools/dos_stack_probe.cpp)
target_compile_options(tarvex_stack_probe PRIVATE ${TARVEX_LEAN_FLAGS})
target_link_libraries(tarvex_stack_probe PRIVATE tarvex_core)
set_target_properties(tarvex_stack_probe PROPERTIES OUTPUT_NAME stack_probe.elf
                      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/dos/tarvex_com.ld)
target_link_options(tarvex_stack_probe PRIVATE -T ${PROJECT_SOURCE_DIR}/platform/dos/tarvex_com.ld
                    -Wl,--no-warn-rwx-segments -Wl,--build-id=none
                    -Wl,--wrap=main -Wl,--wrap=_Z7end_run9exit_code)
add_custom_command(TARGET tarvex_stack_probe POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:tarvex_stack_probe>
          ${PROJECT_BINARY_DIR}/STACKPRB.COM
  BYPRODUCTS ${PROJECT_BINARY_DIR}/STACKPRB.COM
  VERBATIM)
