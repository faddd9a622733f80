"""The DOS runs: the end-to-end table's rows that a DOS command line can carry, as DOS gives
them (the tail, the handles, the clock readings), and the rows of DOS's own."""
import calendar
import re
import struct
import sys
import time
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
E2E = HERE.parent / "e2e"
sys.path.insert(0, str(E2E))
from table import (DEFAULT_EPOCH, CLOSING, DOMAIN_REPORT, USAGE_STDERR, USAGE_STDOUT,  # noqa: E402
                   after_rows, dos, load_cases)
from cases_counts import lotto_row  # noqa: E402
from cases_front import help_stderr  # noqa: E402

from command_tail import TAIL_LIMIT, tail_of  # noqa: E402

# Argument 0 as DOS gives it to the program run from the mounted folder's root.
PROGRAM_PATH = b"C:\\TARVEX.COM"

# How a handle goes to the program (the launcher's modes).
FILE, CLOSED, CONSOLE, AS_OUTPUT, READ_ONLY = range(5)

# What a file opened for reading only holds before the run, and still after it.
READ_ONLY_TEXT = b"kein Schreiben\r\n"

# The drives of the disk images: every cluster taken, and one cluster of 512 bytes left.
FULL_DRIVE = "A:"
NEARLY_FULL_DRIVE = "B:"
NEARLY_FULL_ROOM = 512

# DOS's clock holds the years 1980 to 2099 (INT 21h AH=2Bh).
DOS_YEARS = range(1980, 2100)

# A launcher record holds this many clock readings; the last stays.
READINGS = 7


@dataclass
class DosRow:
    name: str
    tail: bytes
    stdout: bytes = b""
    stderr: bytes = b""
    code: int = 0
    out: tuple = (FILE, "")     # (mode, drive) of standard output
    err: tuple = (FILE, "")     # of standard error; (AS_OUTPUT,): standard output's handle
    # The clock: (first reading, step), each reading of the program a step after the one before
    clock: tuple = (DEFAULT_EPOCH, 0)
    screen: list | None = None  # a console row: the text rows it leaves, and the cursor
    cursor: tuple | None = None  # (column, row)
    # A scripted clock: each date or time call of the program takes the next of these seconds
    # (the last stays), in place of the clock's readings
    script: list | None = None
    # The program that runs in place of TARVEX.COM (a test build's name), or None
    program: str | None = None
    # The paragraphs of the block that the program is given below memory that another program
    # owns (0: all that DOS has; a function: of the program's size), and whether that memory is
    # freed when the program resizes its block
    block: object = 0
    grows: bool = False


STEPPING = re.compile(r"@(.+) i(-?[0-9]+)\.0")


def clock_of(spec):
    """The faketime spec as (first reading, step), seconds since 1970."""
    if spec is None:
        return DEFAULT_EPOCH, 0  # any clock: DOS's runs are frozen all the same
    stepped = STEPPING.fullmatch(spec)
    text, step = (stepped.group(1), int(stepped.group(2))) if stepped else (spec, 0)
    return calendar.timegm(time.strptime(text, "%Y-%m-%d %H:%M:%S")), step


def reading(epoch: int) -> bytes:
    """A clock reading as the launcher answers it: the local date and time of this second (the
    program counts DOS's local time as seconds since 1970 with no zone)."""
    t = time.gmtime(epoch)
    day_of_week = (t.tm_wday + 1) % 7  # DOS counts from Sunday
    return struct.pack("<HBBBBBB", t.tm_year, t.tm_mday, t.tm_mon, day_of_week, t.tm_min,
                       t.tm_hour, t.tm_sec)


def readings_of(clock) -> bytes:
    first, step = clock
    return b"".join(reading(first + k * step) for k in range(READINGS))


def as_bytes(argument) -> bytes:
    return argument if isinstance(argument, bytes) else argument.encode("utf-8")


# How a stream of the table's rows goes on DOS: a file, a file on the full disk, or no handle.
STREAM = {"pipe": (FILE, ""), "file": (FILE, ""), "full": (FILE, FULL_DRIVE), "closed": (CLOSED,)}
NO_DOS_STREAM = {
    "terminal": "a Linux terminal's conversion (DOS's console is the rows of DOS's own)",
    "lone terminal": "a Linux terminal's conversion (DOS's console is the rows of DOS's own)",
    "broken": "a pipe without reader (DOS has no pipes)",
    "nonblocking": "a non-blocking pipe (DOS has no pipes)",
    "nonblocking full": "a non-blocking pipe (DOS has no pipes)",
}


def from_table(c):
    """(DosRow, None), or (None, the reason why DOS cannot run the row)."""
    for mode in (c.stdout_to, c.stderr_to):
        if mode in NO_DOS_STREAM:
            return None, NO_DOS_STREAM[mode]
    if c.no_arguments:
        return None, "an empty argument vector (DOS always gives argument 0)"
    if c.file_size_limit is not None:
        return None, "a file-size limit (DOS has none)"
    if c.environment or c.c_library:
        return None, "the locale of a Linux run"
    clock = clock_of(c.clock)
    if any(time.gmtime(clock[0] + k * clock[1]).tm_year not in DOS_YEARS for k in range(2)):
        return None, "a date outside DOS's clock (1980 to 2099)"
    tail, why = tail_of([as_bytes(a) for a in c.args])
    if tail is None:
        return None, why
    stdout, stderr = c.stdout, c.stderr
    if c.argv0 is not None:
        # The program's path stands where the row's argument 0 would.
        shown = help_stderr(c.argv0.replace(b"\n", b"\r\n"))
        if stderr == shown:
            stderr = help_stderr(PROGRAM_PATH)
        elif c.argv0 and (c.argv0 in stdout or c.argv0 in stderr):
            return None, "its own argument 0 in the output (DOS passes the program's path)"
    out = STREAM[c.stdout_to] if c.stdout_to != "together" else (FILE, "")
    err = (AS_OUTPUT,) if c.stdout_to == "together" else STREAM[c.stderr_to]
    return DosRow(c.name, tail, stdout, stderr, c.code, out, err, clock), None


def table_rows():
    """(rows to run, [(row name, reason)] not run, the table's size). A row that becomes the same
    DOS run as one before it (an argument 0 of its own, which DOS replaces) runs once."""
    rows, left_out, seen = [], [], {}
    table = load_cases()
    for c in table:
        row, why = from_table(c)
        if row is not None:
            key = (row.tail, row.out, row.err, row.clock, row.stdout, row.stderr, row.code)
            if key in seen:
                row, why = None, "the same DOS run as another row (DOS passes its own argument 0)"
            seen[key] = True
        if row is None:
            left_out.append((c.name, why))
        else:
            rows.append(row)
    return rows, left_out, len(table)


def blank_screen():
    return [bytearray(b" " * 80) for _ in range(25)]


TAB_WIDTH = 8


def on_screen(data: bytes):
    """The text rows and the cursor (column, row) that these bytes leave on a cleared screen of
    80 by 25 cells, as DOS's console shows them: CR to the row's start, LF a row down (the screen
    scrolls at the bottom), TAB to the next multiple of 8, BEL a sound, a letter in the cell
    (its code page 437 byte) and the cursor to the next, on the next row after the last column."""
    screen = blank_screen()
    column = row = 0

    def down(row):
        if row == 24:
            del screen[0]
            screen.append(bytearray(b" " * 80))
            return 24
        return row + 1

    for byte in data:
        if byte == 0x0D:
            column = 0
        elif byte == 0x0A:
            row = down(row)
        elif byte == 0x07:
            pass
        elif byte == 0x09:
            stop = min((column // TAB_WIDTH + 1) * TAB_WIDTH, 80)
            column = stop
        else:
            screen[row][column] = byte
            column += 1
        if column >= 80:
            column = 0
            row = down(row)
    return [bytes(line) for line in screen], (column, row)


def console(name, args, shown, code, **fields):
    """A run with both handles on the console: the bytes in the order the screen shows them."""
    tail, _ = tail_of([as_bytes(a) for a in args])
    screen, cursor = on_screen(shown)
    return DosRow(name, tail, code=code, out=(CONSOLE,), err=(CONSOLE,), screen=screen,
                  cursor=cursor, **fields)


def raw(name, tail: bytes, text: str, **fields):
    """A result row whose command tail is spelled by hand."""
    assert len(tail) <= TAIL_LIMIT
    return DosRow(name, tail, stderr=after_rows("\t" + text), **fields)


# The longest tail: the operand's leading zeros fill it to 126 bytes.
longest_operand = b"0" * (TAIL_LIMIT - len(b"  + 4") - 1) + b"7"
assert len(b" " + longest_operand + b" + 4") == TAIL_LIMIT

JUNE_2040 = calendar.timegm((2040, 6, 1, 0, 0, 0))

# The entry's refusals: one line on standard error and the check's own exit code.
PROCESSOR_REFUSAL = "tarvex braucht einen 386 oder neueren Prozessor.\r\n".encode("cp437")
COPROCESSOR_REFUSAL = "tarvex braucht einen mathematischen Koprozessor (x87).\r\n".encode("cp437")
MEMORY_REFUSAL = "tarvex braucht 64 KB freien Speicher.\r\n".encode("cp437")
# The test builds that refuse at a check after it has run (DOSBox is a 386 with an x87).
REFUSING_AT_PROCESSOR = "REFUS386.COM"
REFUSING_AT_COPROCESSOR = "REFUSX87.COM"
# The program needs the 64 KiB segment: paragraphs from its program segment prefix on.
SEGMENT = 0x1000


def least_block(program_size: int) -> int:
    """The fewest paragraphs that DOS starts the program in: its prefix, its file and the 256
    bytes of stack that DOS asks of a .COM program."""
    return (0x100 + program_size + 15) // 16 + 0x10


def memory_row(name, block, stderr=MEMORY_REFUSAL, code=5, **fields):
    """A run of 3 + 4 in a block of `block` paragraphs below memory that another program owns."""
    return DosRow("DOS memory: " + name, b" 3 + 4", stderr=stderr, code=code, block=block,
                  **fields)


# A run after a memory row in all the memory DOS has: DOS's chain of blocks is whole.
AFTER_MEMORY_ROW = DosRow("DOS memory: the next program runs", b" 3 + 4",
                          stderr=after_rows("\t7.00"))

DOS_ROWS = [
    # The console: both streams in the order they reach the screen, the letters in code page
    # 437, the cursor where the run leaves it.
    console("DOS console: usage, the bell before the lines", [], USAGE_STDOUT + USAGE_STDERR, 1),
    console("DOS console: the root's report, its result, the closing line", ["2", "::", "-8"],
            DOMAIN_REPORT + dos("\t0.0000") + CLOSING, 0),
    console("DOS console: a count's limit in German letters", ["31", "f"],
            after_rows("\t Fibunacci-Zahlen nur bis einschließlich 30 !"), 0),
    console("DOS console: the help screen, argument 0 as DOS passes it", ["/?"],
            help_stderr(PROGRAM_PATH), 2),
    # Argument 0 is the program's path that DOS puts after the environment.
    DosRow("DOS: argument 0 in the help screen", b" /?", stderr=help_stderr(PROGRAM_PATH), code=2),
    # The NUL device takes every byte and tells nothing.
    DosRow("DOS: result to NUL", b" 3 :: 27", stderr=CLOSING, out=(FILE, "NUL")),
    DosRow("DOS: help to NUL", b" /?", code=2, err=(FILE, "NUL")),
    DosRow("DOS: usage, both to NUL", b"", code=1, out=(FILE, "NUL"), err=(FILE, "NUL")),
    # A handle open for reading only: each write fails (access denied), the file stays.
    DosRow("DOS: help to a handle for reading only", b" /?", code=2, err=(READ_ONLY,)),
    DosRow("DOS: result to a handle for reading only, the closing line beside it", b" 3 :: 27",
           stderr=CLOSING, out=(READ_ONLY,)),
    DosRow("DOS: fault report to a handle for reading only", b" 1e39 + 1", code=132,
           err=(READ_ONLY,)),
    DosRow("DOS: usage, both for reading only", b"", code=1, out=(READ_ONLY,),
           err=(READ_ONLY,)),
    # A disk that fills up: what fits stays, the other stream and the exit code as they were.
    DosRow("DOS: help onto a full disk", b" /?", code=2, err=(FILE, FULL_DRIVE)),
    DosRow("DOS: help onto a nearly full disk, one buffer fits", b" /?",
           stderr=help_stderr(PROGRAM_PATH)[:NEARLY_FULL_ROOM], code=2,
           err=(FILE, NEARLY_FULL_DRIVE)),
    DosRow("DOS: result onto a full disk, the closing line beside it", b" 3 :: 27",
           stderr=CLOSING, out=(FILE, FULL_DRIVE)),
    # A reading across midnight: the date, the time a second before, the new date, then the
    # new day's time (the program reads the time again where the date moved on). Taken as the
    # new date with its own time: the draw of 2040-06-01 00:00, and the running time since the
    # reading before.
    DosRow("DOS clock: the first reading across midnight", b" L",
           stderr=after_rows(lotto_row(6, 8, 10, 21, 32, 44)),
           script=[JUNE_2040 - 1, JUNE_2040 - 1, JUNE_2040, JUNE_2040]),
    DosRow("DOS clock: the draw's reading across midnight", b" L",
           stderr=dos(lotto_row(6, 8, 10, 21, 32, 44) + "\t\t\t Zeit: 1 Sek.\n") + CLOSING,
           script=[JUNE_2040 - 1] * 5 + [JUNE_2040] * 2),
    # Tails spelled by hand, as a person types them.
    raw("DOS tail: 126 bytes, the longest", b" " + longest_operand + b" + 4", "11.00"),
    raw("DOS tail: no blank after the name", b"3 + 4", "7.00"),
    raw("DOS tail: blanks and tabs between", b" \t 3 \t\t+   4 \t ", "7.00"),
    raw("DOS tail: quoted operands and operator", b' "3" "+" "4"', "7.00"),
    raw("DOS tail: a quoted blank before the digit", b' " 7" - 2', "5.00"),
    raw("DOS tail: quotes inside a word join it", b' 1"2"3 + 0', "123.00"),
    raw("DOS tail: an unclosed quote takes the rest", b' 3 + "4', "7.00"),
    raw("DOS tail: an escaped quote is a letter", b' \\"9 + 1', "1.00"),
    raw("DOS tail: a backslash before a letter stays", b' 3 + 4\\', "7.00"),
    DosRow("DOS tail: a quoted operator with its blanks matches no row", b' 3 " + " 4',
           stderr=CLOSING),
    # The entry's refusals: the line, the check's exit code, nothing on standard output; on the
    # console the line alone.
    DosRow("DOS refusal: the processor's check", b" 3 + 4", stderr=PROCESSOR_REFUSAL, code=3,
           program=REFUSING_AT_PROCESSOR),
    DosRow("DOS refusal: the coprocessor's check", b" 3 + 4", stderr=COPROCESSOR_REFUSAL, code=4,
           program=REFUSING_AT_COPROCESSOR),
    console("DOS refusal on the console: the coprocessor's line alone", ["/?"],
            COPROCESSOR_REFUSAL, 4, program=REFUSING_AT_COPROCESSOR),
    # The memory: a block below memory that another program owns. Short of the segment by a
    # paragraph, or the least that DOS starts the program in (its data beyond it): refused, and
    # DOS's blocks stay whole for the next program. The segment: every run, the draw's block and
    # the deepest stack among them. Short of it with free memory after it: DOS grows the block.
    memory_row("a paragraph short of the segment: refused", SEGMENT - 1),
    AFTER_MEMORY_ROW,
    memory_row("the least block that DOS starts it in: refused", least_block),
    AFTER_MEMORY_ROW,
    memory_row("the segment: runs", SEGMENT, after_rows("\t7.00"), 0),
    DosRow("DOS memory: the segment: the draw", b" L",
           stderr=after_rows(lotto_row(6, 8, 10, 21, 32, 44)), clock=(JUNE_2040, 0),
           block=SEGMENT),
    DosRow("DOS memory: the segment: the deepest stack",
           b" 2.470328229206232720882845e-324 + 0", stderr=after_rows("\t0.00"), block=SEGMENT),
    memory_row("a paragraph short, free memory after it: grown, runs", SEGMENT - 1,
               after_rows("\t7.00"), 0, grows=True),
    AFTER_MEMORY_ROW,
]
