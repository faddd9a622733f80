# The check of TARVEX.COM's size and of the room that its one 64 KiB segment leaves for the
# stack: from the end of the program's data (symbol program_data_end of the linked program) to
# the stack's top, 0xFFFE, where the entry puts it (platform/dos/entry.cpp). Fails when the room
# falls under MINIMUM bytes.
# cmake -DPROGRAM=TARVEX.COM -DLINKED=tarvex.elf -DNM=nm -DMINIMUM=bytes -P dos_stack_room.cmake
file(SIZE ${PROGRAM} program_size)
execute_process(COMMAND ${NM} ${LINKED} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] program_data_end")
  message(FATAL_ERROR "${LINKED} has no symbol program_data_end")
endif()
math(EXPR data_end "0x${CMAKE_MATCH_1}")
math(EXPR stack_top "0xFFFE")
math(EXPR room "${stack_top} - ${data_end}")
message("TARVEX.COM: ${program_size} bytes; data end 0x${CMAKE_MATCH_1}; "
        "stack room ${room} bytes (at least ${MINIMUM})")
if(room LESS MINIMUM)
  message(FATAL_ERROR "the stack's room of ${room} bytes is under ${MINIMUM}")
endif()
