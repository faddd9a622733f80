/* The layout of TARVEX.COM: one segment, the program from offset 0x100 (after the program
   segment prefix), its zeroed data after it, the stack at the segment's top. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(program_entry)

program_segment_prefix = 0;

SECTIONS {
  . = 0x100;
  .text : { KEEP(*(.text.entry)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  /* Static constructors would need a run before main: the program has none. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run on DOS")
  program_file_end = .;
  /* Both ends on four bytes: the start zeroes the data four bytes a store. */
  .bss (NOLOAD) : ALIGN(4) {
    zeroed_data_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    zeroed_data_end = .;
  }
  . = ALIGN(8);
  program_data_end = .;
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.gnu.lto_*) }
}
