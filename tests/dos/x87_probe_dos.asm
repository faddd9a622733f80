; The x87 probe as a DOS program: writes the raw results into X87PROBE.BIN.
        bits 16
        org 0x100
        xor edi, edi
        mov di, results
        call x87_probe
        mov ah, 0x3C                    ; create the file
        xor cx, cx
        mov dx, file_name
        int 0x21
        jc failed
        mov bx, ax
        mov cx, di
        sub cx, results
        mov dx, results
        mov ah, 0x40
        int 0x21
        jc failed
        mov ah, 0x3E
        int 0x21
        mov ax, 0x4C00
        int 0x21
failed:
        mov ax, 0x4C01
        int 0x21

%include "x87_probe.inc"

file_name: db "X87PROBE.BIN", 0
        align 16
results:
