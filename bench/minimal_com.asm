; The least a .COM program does to write what a run of tarvex writes: standard output's bytes and
; standard error's, one write each where there are any, then the end with the run's exit code.
;   nasm -f bin -DOUTPUT=file -DOUTPUT_SIZE=n -DERROR=file -DERROR_SIZE=n -DCODE=n -o FILE.COM
        bits 16
        org 0x100

%macro write_bytes 3                    ; handle, first byte, size
%if %3 > 0
        mov ah, 0x40
        mov bx, %1
        mov cx, %3
        mov dx, %2
        int 0x21
%endif
%endmacro

        write_bytes 1, output_bytes, OUTPUT_SIZE
        write_bytes 2, error_bytes, ERROR_SIZE
        mov ax, 0x4C00 | CODE
        int 0x21

output_bytes:   incbin OUTPUT
error_bytes:    incbin ERROR
