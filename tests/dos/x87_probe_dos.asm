; The x87 probe as a DOS program: writes the raw results into X87PROBE.BIN.
        bits 16
        org 0x100
        mov ah, 0x3C                    ; create the file
        xor cx, cx
        mov dx, file_name
        int 0x21
        jc failed
        mov [handle], ax
        xor edi, edi
        mov di, results
        call x87_probe
        mov bx, [handle]
        mov ah, 0x3E
        int 0x21
        mov ax, 0x4C00
        int 0x21
failed:
        mov ax, 0x4C01
        int 0x21

; Writes the results so far into the file and starts them again.
flush_results:
        mov bx, [handle]
        mov cx, di
        sub cx, results
        mov dx, results
        mov ah, 0x40
        int 0x21
        jc failed
        cmp ax, cx
        jne failed
        xor edi, edi
        mov di, results
        ret

%include "x87_probe.inc"

file_name: db "X87PROBE.BIN", 0
handle: dw 0

        section .bss
        alignb 16
results: resb 8192
