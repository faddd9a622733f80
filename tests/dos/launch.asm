; Runs a list of cases in one DOS session: for each 512-byte record of CASES.BIN after the first
; (which names the program to run), it makes files (or the console, or nothing) handles 1 and 2,
; runs the program with the record's command tail while it answers the program's clock readings
; (INT 21h AH=2Ah and AH=2Ch) from the record, restores its own handles, and appends the exit
; code to EXITS.BIN. COMMAND.COM cannot redirect handle 2, and DOSBox's clock runs on: hence this.
;
; A record: the command tail (length, text, CR: 128 bytes), then how standard output and
; standard error go (a byte each: MODE_*), the number of clock readings (1 to 32), whether the
; clock is scripted (1) or not (0), the two paths (32 bytes each, ASCIIZ), the readings (8 bytes
; each: the year as a word, the day, the month, the day of the week, the minute, the hour, the
; second), the program to run in place of the header's (ASCIIZ, empty for the header's), the
; paragraphs of the block that the program is given (0: as DOS gives it) and whether the memory
; after that block is freed when the program asks DOS to resize its block (1) or not (0). A
; console case leaves its screen (80x25 cells of text memory) and the cursor (column, row) in
; the file of its first path. Each case appends four bytes to EXITS.BIN: the exit code, how the
; program ended (AH=4Dh; 0xFF with the error in the first byte where it could not start), how
; many times the program read the date and the time.
;
; A block of N paragraphs: the launcher holds every free block but the largest, then takes from
; the largest a small block for the copy of the environment that EXEC makes, one paragraph
; after it, N paragraphs, a block after them and every paragraph left, and frees the small block
; and the N paragraphs. EXEC puts the environment's copy in the first free block that holds it
; and the program in the largest, the N paragraphs, below a block that the launcher owns; after
; the run the launcher frees what it took.
        bits 16
        org 0x100

%include "dos_records.inc"

RECORD          equ 512
TAIL            equ 0
OUT_MODE        equ 128
ERR_MODE        equ 129
READINGS        equ 130
SCRIPTED        equ 131
OUT_PATH        equ 132
ERR_PATH        equ 164
CLOCK           equ 196
PROGRAM_NAME    equ 452
BLOCK           equ 484
GROWS           equ 486

ENVIRONMENT_ROOM equ 0x40               ; paragraphs for the copy of the environment
AFTER_ROOM      equ 0x100               ; paragraphs of the block after the program's

MODE_FILE       equ 0   ; a new file at the path
MODE_CLOSED     equ 1   ; no handle at all
MODE_CONSOLE    equ 2   ; the launcher's own (the console), on a cleared screen
MODE_AS_OUTPUT  equ 3   ; standard error only: the same handle as standard output
MODE_READ_ONLY  equ 4   ; the file at the path, opened for reading only: every write fails

TIMED           equ 1   ; the reading's time was given
CHECKED         equ 2   ; and its date again after it

start:
        mov sp, stack_top
        mov ah, 0x4A                    ; keep only this program's memory, for the child
        mov bx, (stack_top - start + 0x100 + 15) / 16  ; paragraphs from the PSP on
        int 0x21
        jc near fail
        mov ax, 0x3D00                  ; the header: the program's path
        mov dx, cases_name
        int 0x21
        jc near fail
        mov bx, ax
        mov ah, 0x3F
        mov cx, RECORD
        mov dx, program
        int 0x21
        jc near fail
        mov ah, 0x3E
        int 0x21
        mov ah, 0x3C                    ; EXITS.BIN starts empty
        xor cx, cx
        mov dx, exits_name
        int 0x21
        jc near fail
        mov bx, ax
        mov ah, 0x3E
        int 0x21

next_case:
        inc word [case_index]
        read_record cases_name, case_index, 9, record
        jc near fail
        cmp ax, RECORD
        jne near done                   ; no more records

        mov ah, 0x45                    ; keep the launcher's own handles 1 and 2
        mov bx, 1
        int 0x21
        jc near fail
        mov [saved_output], ax
        mov ah, 0x45
        mov bx, 2
        int 0x21
        jc near fail
        mov [saved_error], ax

        cmp byte [record + OUT_MODE], MODE_CONSOLE
        je clear_screen
        cmp byte [record + ERR_MODE], MODE_CONSOLE
        jne redirect
clear_screen:
        mov ax, 0x0003                  ; text mode 3: a cleared screen, the cursor at the top
        int 0x10
redirect:
        mov al, [record + OUT_MODE]
        mov bx, 1
        mov dx, record + OUT_PATH
        call direct_handle
        mov al, [record + ERR_MODE]
        mov bx, 2
        mov dx, record + ERR_PATH
        call direct_handle

        cmp word [record + BLOCK], 0
        je .as_dos_gives
        call arrange_block
.as_dos_gives:
        mov byte [date_readings], 0
        mov byte [reading_state], 0
        mov byte [time_readings], 0
        mov word [reading], record + CLOCK
        mov al, [record + READINGS]
        mov [readings_left], al
        mov ax, 0x3521                  ; answer the clock readings while the child runs
        int 0x21
        mov [old_int21], bx
        mov [old_int21 + 2], es
        push cs                         ; ES:BX will be EXEC's parameters
        pop es
        mov ax, 0x2521
        mov dx, int21_hook
        int 0x21

        mov [parameters + 4], cs        ; the child's command tail and FCBs are ours
        mov [parameters + 8], cs
        mov [parameters + 12], cs
        mov [saved_sp], sp
        mov ax, 0x4B00
        mov dx, program
        cmp byte [record + PROGRAM_NAME], 0
        je .header_program
        mov dx, record + PROGRAM_NAME
.header_program:
        mov bx, parameters
        int 0x21
        after_exec
        jnc ran
        mov byte [result + 1], 0xFF     ; it could not start
        mov [result], al
        jmp restore
ran:
        mov ah, 0x4D
        int 0x21
        mov [result], ax
restore:
        push ds
        lds dx, [old_int21]
        mov ax, 0x2521
        int 0x21
        pop ds
        mov al, [date_readings]
        mov [result + 2], al
        mov al, [time_readings]
        mov [result + 3], al
        cmp word [record + BLOCK], 0
        je .no_blocks
        call release_blocks
.no_blocks:

        mov ah, 0x46                    ; the launcher's handles back
        mov bx, [saved_output]
        mov cx, 1
        int 0x21
        mov ah, 0x3E
        int 0x21
        mov ah, 0x46
        mov bx, [saved_error]
        mov cx, 2
        int 0x21
        mov ah, 0x3E
        int 0x21

        cmp byte [record + OUT_MODE], MODE_CONSOLE
        je dump_screen
        cmp byte [record + ERR_MODE], MODE_CONSOLE
        jne append_result
dump_screen:
        mov ah, 0x03                    ; the cursor where the run left it
        mov bh, 0
        int 0x10
        mov [cursor], dx
        mov ah, 0x3C
        xor cx, cx
        mov dx, record + OUT_PATH
        int 0x21
        jc near fail
        mov bx, ax
        push ds
        mov ax, 0xB800
        mov ds, ax
        mov ah, 0x40
        mov cx, 80 * 25 * 2
        xor dx, dx
        int 0x21
        pop ds
        mov ah, 0x40
        mov cx, 2
        mov dx, cursor
        int 0x21
        mov ah, 0x3E
        int 0x21

append_result:
        append_to_file exits_name, result, 4
        jc fail
        jmp next_case

done:
        mov ax, 0x4C00
        int 0x21
fail:
        mov ax, 0x4C01
        int 0x21

; Makes handle BX what mode AL says, with the path at DS:DX for a file.
direct_handle:
        cmp al, MODE_CLOSED
        je .close
        cmp al, MODE_AS_OUTPUT
        je .as_output
        push bx
        cmp al, MODE_READ_ONLY
        je .read_only
        cmp al, MODE_FILE
        pop bx
        jne .keep
        push bx
        mov ah, 0x3C
        xor cx, cx
        int 0x21
        jmp .opened
.read_only:
        mov ax, 0x3D00                  ; an existing file, for reading only
        int 0x21
.opened:
        pop cx
        jc fail
        mov bx, ax
        mov ah, 0x46                    ; the new file becomes handle CX
        int 0x21
        jc fail
        mov ah, 0x3E
        int 0x21
.keep:
        ret
.close:
        mov ah, 0x3E
        int 0x21
        ret
.as_output:
        mov cx, bx
        mov bx, 1
        mov ah, 0x46
        int 0x21
        ret

; Takes the memory around a free block of [record + BLOCK] paragraphs (see the top).
arrange_block:
        call take_largest               ; the largest, to be freed when the others are held
        push ax
        mov si, fragments
.hold_fragment:
        call take_largest
        test ax, ax
        jz .fragments_held
        cmp si, fragments + 2 * MOST_FRAGMENTS
        je fail
        mov [si], ax
        add si, 2
        jmp .hold_fragment
.fragments_held:
        mov word [si], 0
        pop ax
        call release
        mov bx, ENVIRONMENT_ROOM
        call take
        mov [environment_block], ax
        mov bx, 1
        call take
        mov [separator_block], ax
        mov bx, [record + BLOCK]
        call take
        mov [program_block], ax
        mov bx, AFTER_ROOM
        call take
        mov [after_block], ax
        mov ax, [program_block]         ; the block after must follow the program's at once
        add ax, [record + BLOCK]
        inc ax
        cmp ax, [after_block]
        jne fail
        call take_largest               ; every paragraph left
        mov [rest_block], ax
        mov ax, [program_block]
        call release
        mov ax, [environment_block]
        jmp release

; Frees what arrange_block kept after the run (the block after the program's unless the
; program's own resize had it freed already).
release_blocks:
        mov ax, [separator_block]
        call release
        mov ax, [after_block]
        test ax, ax
        jz .after_freed
        call release
.after_freed:
        mov ax, [rest_block]
        test ax, ax
        jz .rest_freed
        call release
.rest_freed:
        mov si, fragments
.next_fragment:
        mov ax, [si]
        test ax, ax
        jz .done
        call release
        add si, 2
        jmp .next_fragment
.done:
        ret

; Allocates the largest free block; AX its segment, 0 where no paragraph is free.
take_largest:
        mov ah, 0x48                    ; DOS refuses and answers how many paragraphs there are
        mov bx, 0xFFFF
        int 0x21
        xor ax, ax
        test bx, bx
        jz .none
        call take
.none:
        ret

; Allocates BX paragraphs; AX the segment (stops the launcher where DOS refuses).
take:
        mov ah, 0x48
        int 0x21
        jc fail
        ret

; Frees the block at segment AX.
release:
        push es
        mov es, ax
        mov ah, 0x49
        int 0x21
        pop es
        jc fail
        ret

; The child's INT 21h: the date and the time from the record's readings, a resize of its block
; after the memory that follows is freed where the record says so, every other call to DOS.
; The program reads the clock as a date, a time and the date again (to see whether midnight came
; between): the date after a time belongs to the same reading, and the next date starts the next
; reading, until the last, which stays. A scripted clock instead answers each call, a date or a
; time, from the next entry.
int21_hook:
        cmp ah, 0x2A
        je .date
        cmp ah, 0x2C
        je .time
        cmp ah, 0x4A
        je .resize
.to_dos:
        jmp far [cs:old_int21]
.resize:
        cmp byte [cs:record + GROWS], 0
        je .to_dos
        cmp word [cs:after_block], 0
        je .to_dos
        push ax
        push es
        mov es, [cs:after_block]
        mov ah, 0x49
        pushf
        call far [cs:old_int21]
        pop es
        pop ax
        mov word [cs:after_block], 0    ; freed: not again after the run
        jmp .to_dos
.date:
        inc byte [cs:date_readings]
        cmp byte [cs:record + SCRIPTED], 0
        jne .answer_date
        test byte [cs:reading_state], CHECKED
        jz .same_reading
        call next_reading
.same_reading:
        test byte [cs:reading_state], TIMED
        mov byte [cs:reading_state], 0
        jz .answer_date
        mov byte [cs:reading_state], CHECKED
.answer_date:
        push si
        mov si, [cs:reading]
        mov cx, [cs:si]
        mov dx, [cs:si + 2]
        mov al, [cs:si + 4]
        pop si
        jmp .answered
.time:
        inc byte [cs:time_readings]
        mov byte [cs:reading_state], TIMED
        push si
        mov si, [cs:reading]
        mov cx, [cs:si + 5]
        mov dh, [cs:si + 7]
        mov dl, 0
        pop si
.answered:
        cmp byte [cs:record + SCRIPTED], 0
        je .done
        call next_reading
.done:
        iret

; Moves the clock on to the record's next reading, if there is one.
next_reading:
        cmp byte [cs:readings_left], 1
        jbe .last
        dec byte [cs:readings_left]
        add word [cs:reading], 8
.last:
        ret

cases_name:     db "CASES.BIN", 0
exits_name:     db "EXITS.BIN", 0
case_index:     dw 0
parameters:     dw 0                    ; the environment: a copy of ours
                dw record + TAIL, 0
                dw fcb, 0
                dw fcb, 0
fcb:            times 37 db 0
                align 2
old_int21:      dd 0
environment_block: dw 0
separator_block: dw 0
program_block:  dw 0
after_block:    dw 0
rest_block:     dw 0
MOST_FRAGMENTS  equ 8
fragments:      times MOST_FRAGMENTS + 1 dw 0
saved_sp:       dw 0
saved_output:   dw 0
saved_error:    dw 0
reading:        dw 0
readings_left:  db 0
reading_state:  db 0
date_readings:  db 0
time_readings:  db 0
                align 2
result:         dw 0, 0
cursor:         dw 0
program:        times RECORD db 0
record:         times RECORD db 0
                times 1024 db 0
stack_top:
