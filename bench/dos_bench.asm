; Times programs in one DOS session: for each 256-byte record of BENCH.BIN it runs the record's
; program with its command tail as many times as the record says, both standard streams on the
; console as at the prompt, and appends the time that the runs took to TIMES.BIN (four bytes, in
; counts of the timer's 1,193,182 Hz clock). The time is the BIOS's tick count and the timer's count within the tick,
; with the timer's channel 0 counting once through each tick (mode 2) while the runs go on.
;
; A record: the program's path (ASCIIZ, 32 bytes), the command tail (length, text, CR: 128
; bytes), the number of runs (a word).
        bits 16
        org 0x100

%include "dos_records.inc"

RECORD          equ 256
PATH            equ 0
TAIL            equ 32
RUNS            equ 160

start:
        mov sp, stack_top
        mov ah, 0x4A                    ; keep only this program's memory, for the child
        mov bx, (stack_top - start + 0x100 + 15) / 16
        int 0x21
        jc near fail
        mov ax, 0x3D01                  ; both streams of every run on the console
        mov dx, console_name
        int 0x21
        jc near fail
        mov bx, ax
        mov ah, 0x46
        mov cx, 1
        int 0x21
        mov ah, 0x46
        mov cx, 2
        int 0x21
        mov ah, 0x3E
        int 0x21
        mov ah, 0x3C                    ; TIMES.BIN starts empty
        xor cx, cx
        mov dx, times_name
        int 0x21
        jc near fail
        mov bx, ax
        mov ah, 0x3E
        int 0x21
        cli                             ; the timer once through each tick, at the same rate
        mov al, 0x34
        out 0x43, al
        xor al, al
        out 0x40, al
        out 0x40, al
        sti

next_record:
        read_record bench_name, record_index, 8, record
        jc near fail
        cmp ax, RECORD
        jne done
        inc word [record_index]

        mov [parameters + 4], cs        ; the child's command tail and FCBs are ours
        mov [parameters + 8], cs
        mov [parameters + 12], cs
        mov ax, [record + RUNS]
        mov [runs_left], ax
        call now
        mov [started], ax
        mov [started + 2], dx
.run:
        mov [saved_sp], sp
        mov ax, 0x4B00
        mov dx, record + PATH
        mov bx, parameters
        push cs
        pop es
        int 0x21
        after_exec
        jc fail
        dec word [runs_left]
        jnz .run
        call now
        sub ax, [started]
        sbb dx, [started + 2]
        mov [elapsed], ax
        mov [elapsed + 2], dx

        append_to_file times_name, elapsed, 4
        jc fail
        jmp next_record

done:
        call timer_as_bios_sets_it
        mov ax, 0x4C00
        int 0x21
fail:
        call timer_as_bios_sets_it
        mov ax, 0x4C01
        int 0x21

timer_as_bios_sets_it:
        cli
        mov al, 0x36
        out 0x43, al
        xor al, al
        out 0x40, al
        out 0x40, al
        sti
        ret

; DX:AX: the time, the tick count's low word above the counts of the tick so far. A tick whose
; interrupt is waiting (the timer's count just began again) is counted too.
now:
        cli
        xor al, al                      ; latch channel 0's count
        out 0x43, al
        in al, 0x40
        mov ah, al
        in al, 0x40
        xchg ah, al
        push es
        xor dx, dx
        mov es, dx
        mov dx, [es:0x46C]
        pop es
        mov cx, ax
        neg cx                          ; counts of the tick so far: 65536 minus the count
        mov al, 0x0A                    ; the interrupt controller's requests
        out 0x20, al
        in al, 0x20
        test al, 1
        jz .counted
        cmp cx, 0x8000
        jae .counted
        inc dx
.counted:
        sti
        mov ax, cx
        ret

bench_name:     db "BENCH.BIN", 0
times_name:     db "TIMES.BIN", 0
console_name:   db "CON", 0
record_index:   dw 0
runs_left:      dw 0
parameters:     dw 0                    ; the environment: a copy of ours
                dw record + TAIL, 0
                dw fcb, 0
                dw fcb, 0
fcb:            times 37 db 0
                align 2
saved_sp:       dw 0
started:        dd 0
elapsed:        dd 0
record:         times RECORD db 0
                times 1024 db 0
stack_top:
