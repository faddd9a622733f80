# TARVEX.COM (cmake/toolchains/dos.cmake): the program linked at 0x100 and written out as a flat
# binary, its checks (the stack's room, the entry's instructions), its test builds, the DOS tests
# where they are, and the DOS archive.

# Links TARGET at 0x100 by platform/dos/tarvex_com.ld, as the ELF file ELF, and writes it out as
# the .COM program COM.
function(tarvex_link_com target elf com)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${elf}
                        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/dos/tarvex_com.ld)
  # One segment holds code and data alike: its mixed permissions are no fault here.
  target_link_options(${target} PRIVATE -T ${PROJECT_SOURCE_DIR}/platform/dos/tarvex_com.ld
                      -Wl,--no-warn-rwx-segments -Wl,--build-id=none)
  get_filename_component(name ${com} NAME)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${com}
    BYPRODUCTS ${com}
    COMMENT "Writing ${name}"
    VERBATIM)
endfunction()

# Another build of the program from its core and the further sources, linked as tarvex_link_com
# does.
function(tarvex_add_com_variant target elf com)
  add_executable(${target} ${ARGN})
  target_compile_options(${target} PRIVATE ${TARVEX_LEAN_FLAGS})
  target_link_libraries(${target} PRIVATE tarvex_core)
  tarvex_link_com(${target} ${elf} ${com})
endfunction()

set(TARVEX_COM ${PROJECT_BINARY_DIR}/TARVEX.COM)
target_sources(tarvex PRIVATE platform/dos/entry.cpp platform/dos/start.cpp)
tarvex_link_com(tarvex tarvex.elf ${TARVEX_COM})

# The program's size and the stack's room, printed, and held to at least 4 KiB.
enable_testing()
add_test(NAME dos_stack_room
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${TARVEX_COM} -DLINKED=$<TARGET_FILE:tarvex>
          -DNM=${CMAKE_NM} -DMINIMUM=4096 -P ${PROJECT_SOURCE_DIR}/cmake/dos_stack_room.cmake)

# The entry's checks come before any instruction of a 386 or an x87 (read from the program's
# disassembly); the rule's own cases beside it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME dos_entry_instructions
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/dos/entry_instructions.py
          --objdump ${CMAKE_OBJDUMP} --nm ${CMAKE_NM} $<TARGET_FILE:tarvex>)
add_test(NAME dos_entry_instructions_cases
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/dos/test_entry_instructions.py
          --objdump ${CMAKE_OBJDUMP})

# The test builds that refuse at one of the entry's checks after it has run
# (platform/dos/entry.cpp), for DOSBox, which is always a 386 with an x87: REFUS386.COM at the
# processor's, REFUSX87.COM at the coprocessor's. Built with the program, so that they keep
# building; tests/dos runs each refusal.
set(TARVEX_DOS_TEST_BUILDS)
foreach(refusal "386;1" "X87;2")
  list(GET refusal 0 name)
  list(GET refusal 1 check)
  set(com ${PROJECT_BINARY_DIR}/REFUS${name}.COM)
  tarvex_add_com_variant(tarvex_refusing_${check} refusing_${check}.elf ${com}
                         front/main.cpp platform/dos/entry.cpp platform/dos/start.cpp)
  target_compile_definitions(tarvex_refusing_${check} PRIVATE TARVEX_DOS_REFUSE=${check})
  list(APPEND TARVEX_DOS_TEST_BUILDS ${com})
endforeach()

# The DOS runs of the program, in DOSBox, where the tests have them.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/dos/CMakeLists.txt)
  add_subdirectory(tests/dos)
endif()

# The stack-probe build (tools/dos_stack_probe.cpp): STACKPRB.COM, TARVEX.COM that writes the
# deepest stack of its run after its output; built with the program, so that it keeps building.
tarvex_add_com_variant(tarvex_stack_probe stack_probe.elf ${PROJECT_BINARY_DIR}/STACKPRB.COM
  front/main.cpp platform/dos/entry.cpp platform/dos/start.cpp tools/dos_stack_probe.cpp)
target_link_options(tarvex_stack_probe PRIVATE -Wl,--wrap=main -Wl,--wrap=_Z7end_run9exit_code)
