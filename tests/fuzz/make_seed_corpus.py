#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus from the end-to-end table: the operand and count texts,
the doubles that the operands give with 2 and 4 decimals, whole runs as argument vectors, and
for the display the screens that the terminal rows show, their locale variables, the
character sets they need and small compiled locale data.

usage: make_seed_corpus.py   (rewrites corpus/ beside this file)
"""
import hashlib
import re
import shutil
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e"))
import run_e2e  # noqa: E402
from table import DEFAULT_EPOCH  # noqa: E402

# Longer seeds would raise libFuzzer's input length for every run.
LONGEST_SEED = 512
OPERAND_ROWS = ("+", "-", "*", ":", "/", "**", "::")
COUNT_ROWS = ("!", "f")
FIRST_READINGS = re.compile(r"^@?(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)(?: i(-?\d+)\.0)?$")


def as_bytes(argument):
    return argument if isinstance(argument, bytes) else argument.encode("utf-8")


def clock_of(setting):
    """The first reading and the step of a faketime clock setting."""
    if setting is None:
        return DEFAULT_EPOCH, 0
    import calendar
    match = FIRST_READINGS.match(setting)
    first = calendar.timegm(tuple(int(g) for g in match.groups()[:6]))
    return first, int(match.group(7) or 0)


def whole_run_input(c):
    flags = 3 if c.stdout_to == "terminal" else 0
    flags |= 4 if c.no_arguments else 0
    first, step = clock_of(c.clock)
    header = bytes([flags]) + struct.pack("<ii", first - 2**32 if first >= 2**31 else first, step)
    argv0 = c.argv0 if c.argv0 is not None else b"tarvex"
    return header + b"\0".join([argv0] + [as_bytes(a) for a in c.args])


def double_of(text):
    try:
        return float(text.replace("d", "e").replace("D", "e"))
    except ValueError:
        return None


# The locale variables in the order that charset_of_locale takes them; a value of the single
# byte 0x01 is unset.
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")
UNSET = b"\x01"


def locale_input(environment):
    return b"\0".join(as_bytes(environment[v]) if v in environment else UNSET
                      for v in LOCALE_VARIABLES)


def terminal_rows_inputs():
    """Each screen of the terminal rows with both kinds of glyph table, whole and in three cuts."""
    import cases_console
    screens = [screen for _, _, screen, _, _ in cases_console.ON_A_TERMINAL]
    screens += [cases_console.help_stderr(argv0) for _, argv0 in cases_console.AHEAD]
    for screen in screens:
        for table in (0, 1):
            yield bytes([table, 0]) + screen[:LONGEST_SEED - 2]
            yield bytes([table, 3, 5, 40, 77]) + screen[:LONGEST_SEED - 5]


# Compiled locale data as the GNU C library writes it (display/locale_data.h): words in this
# machine's byte order.
CTYPE_MARK = 0x20090720
ARCHIVE_MARK = 0xDE020109


def ctype_data(charset: bytes) -> bytes:
    """Small character-type data: fifteen items, a width table of three levels for the code
    points below 0x100 (A one column, ä two), the set's name last (tests/unit/locale_data_test.cpp
    builds the same)."""
    width_at, charset_at = 72, 192
    items = [width_at if item == 12 else charset_at if item == 14 else 68 for item in range(15)]
    data = bytearray(struct.pack("=II15I", CTYPE_MARK, 15, *items).ljust(charset_at, b"\0"))
    struct.pack_into("=6I", data, width_at, 8, 1, 4, 0xF, 0xF, 24)
    struct.pack_into("=I", data, width_at + 24 + 4 * 0x4, 88)
    struct.pack_into("=I", data, width_at + 24 + 4 * 0xE, 104)
    data[width_at + 88 + 0x1] = 1
    data[width_at + 104 + 0x4] = 2
    return bytes(data) + charset + b"\0"


def archive_data(locales) -> bytes:
    """A small archive of (name, charset) pairs: the header, a table of names (an empty entry
    first), the names, the locales' entries and their data."""
    names_at = 56
    entries = 1 + len(locales)
    names = b""
    name_offsets = []
    for name, _ in locales:
        name_offsets.append(names_at + 12 * entries + len(names))
        names += name + b"\0"
    names = names.ljust((len(names) + 3) // 4 * 4, b"\0")
    entry_at = names_at + 12 * entries + len(names)
    data_at = entry_at + 108 * len(locales)
    table = b"\0" * 12
    entries_part = b""
    records = b""
    for index, (_, charset) in enumerate(locales):
        record = ctype_data(charset)
        table += struct.pack("=III", 0, name_offsets[index], entry_at + 108 * index)
        entries_part += struct.pack("=III", 1, data_at + len(records), len(record)).ljust(108, b"\0")
        records += record
    header = struct.pack("=14I", ARCHIVE_MARK, 0, names_at, len(locales), entries, *([0] * 9))
    return header + table + names + entries_part + records


def locale_data_inputs():
    yield ctype_data(b"ISO-8859-1")
    yield ctype_data(b"EUC-JP")
    yield archive_data([(b"de_DE", b"ISO-8859-1")])
    yield archive_data([(b"de_DE", b"ISO-8859-1"), (b"ja_JP.eucjp", b"EUC-JP")])


def display_seeds(cases):
    seeds = {"terminal_rows": set(terminal_rows_inputs()), "locale_charset": set(),
             "charset_glyphs": set(), "locale_data": set(locale_data_inputs())}
    for c in cases:
        if c.stdout_to in ("terminal", "lone terminal"):
            seeds["locale_charset"].add(locale_input(c.environment))
        for need in c.c_library:
            if need[0] == "charset":
                seeds["charset_glyphs"].add(as_bytes(need[1]))
    return seeds


def main():
    seeds = {name: set() for name in ("parse_operand", "parse_count", "format_fixed", "whole_run")}
    cases = run_e2e.load_cases()
    seeds.update(display_seeds(cases))
    for c in cases:
        # The tables over every byte differ in one byte only: the fuzzer finds the others.
        byte = re.search(r"byte 0x([0-9A-F]{2})$", c.name)
        if byte is not None and int(byte.group(1), 16) % 16 != 1:
            continue
        args = [as_bytes(a) for a in c.args]
        seeds["whole_run"].add(whole_run_input(c))
        if len(args) >= 3 and args[1].decode("latin-1") in OPERAND_ROWS:
            for operand in (args[0], args[2]):
                seeds["parse_operand"].add(operand)
                value = double_of(operand.decode("latin-1"))
                if value is not None:
                    for decimals in (2, 4):
                        seeds["format_fixed"].add(struct.pack("<dB", value, decimals))
        if len(args) >= 2 and args[1].decode("latin-1") in COUNT_ROWS:
            seeds["parse_count"].add(args[0])
    for name, inputs in seeds.items():
        folder = HERE / "corpus" / name
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for data in sorted(inputs):
            if 0 < len(data) <= LONGEST_SEED:
                (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


if __name__ == "__main__":
    main()
