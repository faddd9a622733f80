; The x87 probe on the host's processor, a static x86-64 Linux program (the x87 computes in
; 64-bit mode as in real mode, so any x86-64 machine has the reference): writes the raw results
; on standard output, the bytes that the emulator's run must give as well.
        bits 64
        global _start
        section .text
_start:
        mov edi, results
        call x87_probe
        mov eax, 60                     ; exit
        xor edi, edi
        syscall

; Writes the results so far on standard output and starts them again.
flush_results:
        mov edx, edi
        sub edx, results
        mov eax, 1                      ; write
        mov edi, 1
        mov esi, results
        syscall
        cmp rax, rdx
        jne failed
        mov edi, results
        ret
failed:
        mov eax, 60
        mov edi, 1
        syscall

%include "x87_probe.inc"

        section .bss
        alignb 16
results: resb 8192
