/* The check of the qemu counter: a program that executes a known number of instructions, 2,110,
   with no C library and no dynamic loader. Each line's count is in its comment; a repeated string
   instruction counts once per iteration. x86-64 only. */
  .globl _start
  .text
_start:
  mov $1000, %ecx            /* 1 */
1:
  dec %ecx                   /* 1,000 */
  jnz 1b                     /* 1,000 */
  lea buffer(%rip), %rdi     /* 1 */
  mov $100, %ecx             /* 1 */
  rep stosb                  /* 100 */
  fld1                       /* 1 */
  fldpi                      /* 1 */
  fmulp                      /* 1 */
  fstpt buffer(%rip)         /* 1 */
  mov $60, %eax              /* 1: exit */
  xor %edi, %edi             /* 1: with exit code 0 */
  syscall                    /* 1 */

  .bss
buffer:
  .space 128

  .section .note.GNU-stack, "", @progbits
