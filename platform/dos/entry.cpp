// The entry of TARVEX.COM at 0x100: its checks of the machine in 8086 code, which every PC can
// run, then the 386 code of the start (platform/dos/start.cpp).
//
// The compiled program is 32-bit code run in real mode: on an 8086 or 8088 its operand-size
// prefix is no prefix and the machine runs garbage, a 286 loops on its invalid-opcode trap, and
// without an x87 (CR0.EM set) its first x87 instruction traps for ever. Where a check fails, the
// entry writes one line to standard error and ends with the check's exit code; DOS goes on.
//
// The memory: DOS gives a .COM program its largest free block, which can be smaller than the one
// segment of code, data, heap and stack that the program addresses (DOSBox then starts the stack
// at the segment's top all the same, past the block). The entry takes its stack inside the block
// before it pushes anything, and needs the whole segment: the stack's room that the build
// measures and holds to 4 KiB (cmake/dos_stack_room.cmake) counts from the segment's top, where a
// smaller block would leave the stack a room that no test measures. Where the block is smaller,
// the entry asks DOS to grow it (INT 21h AH=4Ah), which DOS does where the memory after it is
// free.
#include <cstdint>

#include "base/text.h"
#include "platform/exit.h"

extern "C" [[noreturn]] void start_program();

namespace {

// The segment from the program segment prefix on: the block that the program needs.
constexpr std::uint16_t segment_paragraphs = 0x1000;
// The stack's top as DOS sets it in a block of the whole segment.
constexpr std::uint16_t stack_top = 0xFFFE;

// The refusals, one line each.
constexpr text_view processor_refusal =
    "tarvex braucht einen 386 oder neueren Prozessor.\r\n"_cp437;
constexpr text_view coprocessor_refusal =
    "tarvex braucht einen mathematischen Koprozessor (x87).\r\n"_cp437;
constexpr text_view memory_refusal = "tarvex braucht 64 KB freien Speicher.\r\n"_cp437;

constexpr int code_of(exit_code code) { return static_cast<int>(code); }

}  // namespace

// A test build refuses at one check after it has run (TARVEX_DOS_REFUSE=1 the processor's, 2 the
// coprocessor's), so that DOSBox, always a 386 with an x87, runs that refusal's path.
#if defined(TARVEX_DOS_REFUSE) && TARVEX_DOS_REFUSE == 1
#define TARVEX_REFUSE_PROCESSOR_ANYWAY "  jmp refuse_processor\n"
#else
#define TARVEX_REFUSE_PROCESSOR_ANYWAY ""
#endif
#if defined(TARVEX_DOS_REFUSE) && TARVEX_DOS_REFUSE == 2
#define TARVEX_REFUSE_COPROCESSOR_ANYWAY "  jmp refuse_coprocessor\n"
#else
#define TARVEX_REFUSE_COPROCESSOR_ANYWAY ""
#endif

// DOS starts a .COM program with every segment register on its program segment prefix. Up to
// entry_checked the assembler takes 8086 instructions only, then the 286's SMSW once the
// processor is known, the x87's two once CR0 allows them (tests/dos/entry_instructions.py reads
// the same rule from the program). The labels are global, so that the program's symbols show
// where each part begins.
extern "C" [[noreturn, gnu::naked, gnu::section(".text.entry")]] void program_entry() {
  __asm__ volatile(
      ".code16\n"
      ".arch i8086\n"
      // The block's paragraphs from the prefix on: its end's segment (offset 2) minus the
      // prefix's. The stack starts at the block's top, or the segment's where the block holds it.
      "  movw 2, %%si\n"
      "  movw %%cs, %%ax\n"
      "  subw %%ax, %%si\n"
      "  xorw %%ax, %%ax\n"
      "  cmpw %[segment], %%si\n"
      "  jae 1f\n"
      "  movw %%si, %%ax\n"
      "  movb $4, %%cl\n"
      "  shlw %%cl, %%ax\n"
      "1:\n"
      "  decw %%ax\n"
      "  decw %%ax\n"
      "  movw %%ax, %%sp\n"
      // A 386: on an 8086 or 8088 the flags' bits 12 to 15 are always set, on a 286 in real
      // mode bits 12 to 14 (the I/O privilege level and the nested task) always clear.
      "  pushfw\n"
      "  popw %%bx\n"
      "  movw %%bx, %%ax\n"
      "  andw $0x0FFF, %%ax\n"
      "  pushw %%ax\n"
      "  popfw\n"
      "  pushfw\n"
      "  popw %%ax\n"
      "  andw $0xF000, %%ax\n"
      "  cmpw $0xF000, %%ax\n"
      "  je refuse_processor\n"
      "  movw %%bx, %%ax\n"
      "  orw $0x7000, %%ax\n"
      "  pushw %%ax\n"
      "  popfw\n"
      "  pushfw\n"
      "  popw %%ax\n"
      "  pushw %%bx\n"
      "  popfw\n"
      "  testw $0x7000, %%ax\n"
      "  jz refuse_processor\n" TARVEX_REFUSE_PROCESSOR_ANYWAY
      ".globl processor_checked\n"
      "processor_checked:\n"
      // An x87: the BIOS's equipment word has found one (bit 1), CR0 does not send the x87's
      // instructions to the emulation trap (EM, bit 2), and FNINIT leaves it answering a status
      // word of 0, where a machine without one leaves the register as it was.
      "  int $0x11\n"
      "  testb $2, %%al\n"
      "  jz refuse_coprocessor\n"
      ".arch i286\n"
      "  smsw %%ax\n"
      "  testb $4, %%al\n"
      "  jnz refuse_coprocessor\n"
      ".arch .287\n"
      "  fninit\n"
      "  movw $0x5A5A, %%ax\n"
      "  fnstsw %%ax\n"
      "  testb %%al, %%al\n"
      "  jnz refuse_coprocessor\n" TARVEX_REFUSE_COPROCESSOR_ANYWAY
      ".arch i8086\n"
      // The memory: the block holds the segment, or DOS grows it to that (ES is the prefix).
      "  cmpw %[segment], %%si\n"
      "  jae entry_checked\n"
      "  movb $0x4A, %%ah\n"
      "  movw %[segment], %%bx\n"
      "  int $0x21\n"
      "  jnc entry_checked\n"
      "  movw %[memory_text], %%dx\n"
      "  movw %[memory_size], %%cx\n"
      "  movb %[memory_code], %%al\n"
      "  jmp refuse\n"
      "refuse_processor:\n"
      "  movw %[processor_text], %%dx\n"
      "  movw %[processor_size], %%cx\n"
      "  movb %[processor_code], %%al\n"
      "  jmp refuse\n"
      "refuse_coprocessor:\n"
      "  movw %[coprocessor_text], %%dx\n"
      "  movw %[coprocessor_size], %%cx\n"
      "  movb %[coprocessor_code], %%al\n"
      // The line at DS:DX of CX bytes to standard error, then the end with the code in AL.
      "refuse:\n"
      "  pushw %%ax\n"
      "  movb $0x40, %%ah\n"
      "  movw $2, %%bx\n"
      "  int $0x21\n"
      "  popw %%ax\n"
      "  movb $0x4C, %%ah\n"
      "  int $0x21\n"
      // The start: the stack at the segment's top, the string instructions counting upwards,
      // the stack pointer's upper half zero (the compiled code addresses the stack through all
      // 32 bits).
      ".globl entry_checked\n"
      "entry_checked:\n"
      "  movw %[stack_top], %%sp\n"
      "  cld\n"
      ".arch default\n"
      ".code16gcc\n"
      "  movzwl %%sp, %%esp\n"
      "  calll start_program\n"
      :
      : [segment] "i"(segment_paragraphs), [stack_top] "i"(stack_top),
        [processor_text] "i"(processor_refusal.bytes), [processor_size] "i"(processor_refusal.size),
        [processor_code] "i"(code_of(exit_code::processor_refused)),
        [coprocessor_text] "i"(coprocessor_refusal.bytes),
        [coprocessor_size] "i"(coprocessor_refusal.size),
        [coprocessor_code] "i"(code_of(exit_code::coprocessor_refused)),
        [memory_text] "i"(memory_refusal.bytes), [memory_size] "i"(memory_refusal.size),
        [memory_code] "i"(code_of(exit_code::memory_refused)));
}
