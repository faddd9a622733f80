; The x87 probe on the host's processor (a static i386 Linux program): writes the raw results
; on standard output, the bytes that the emulator's run must give as well.
        bits 32
        global _start
        section .text
_start:
        mov edi, results
        call x87_probe
        mov edx, edi
        sub edx, results
        mov eax, 4                      ; write
        mov ebx, 1
        mov ecx, results
        int 0x80
        mov eax, 1                      ; exit
        xor ebx, ebx
        int 0x80

%include "x87_probe.inc"

        section .bss
results: resb 4096
