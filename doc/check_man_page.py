#!/usr/bin/env python3
"""Checks the manual page against the built program: every example call in it is run and its
output compared with what the page says, and the two screens are compared line by line.

usage: check_man_page.py --binary PATH --page PATH

In an example block (.EX to .EE) a line that begins with "tarvex " is a call; the text from the
first run of two or more blanks on, and the indented lines below it, are its output, compared
word for word without the leading tab and the closing line. A block after the comment
'.\\" screen: usage' or '.\\" screen: help' is that screen as an 80-column console shows it.
"""
import argparse
import re
import subprocess
import sys

# The escapes that the page uses inside its example blocks.
ESCAPES = {
    r"\-": "-", r"\e": "\\", r"\(aq": "'",
    r"\(:a": "ä", r"\(:o": "ö", r"\(:u": "ü", r"\(:U": "Ü", r"\(ss": "ß",
}
ESCAPE_PATTERN = re.compile("|".join(re.escape(e) for e in ESCAPES))

RUNNING_TIME = re.compile(r"\t\t\t Zeit: -?\d+ Sek\.\n")
FAULT = re.compile(r"Laufzeitfehler M61(\d\d)")


def unescape(line: str, where: int) -> str:
    if "\\" in ESCAPE_PATTERN.sub("", line):
        sys.exit(f"line {where}: an escape this check does not know: {line}")
    return ESCAPE_PATTERN.sub(lambda m: ESCAPES[m.group(0)], line)


def read_blocks(page: str):
    """Yields (label, first line number, lines) for every example block; label is the screen's
    name or None."""
    label, block, start = None, None, 0
    for number, line in enumerate(page.splitlines(), 1):
        if line.startswith('.\\" screen: '):
            label = line.split(":", 1)[1].strip()
        elif line == ".EX":
            block, start = [], number + 1
        elif line == ".EE":
            yield label, start, block
            label, block = None, None
        elif block is not None:
            block.append(unescape(line, number))


def read_examples(start: int, lines):
    """Yields (line number, arguments, expected words) for the calls of one block."""
    current = None
    for offset, line in enumerate(lines):
        if line.startswith("tarvex "):
            if current:
                yield current
            call, *output = re.split(r" {2,}", line, maxsplit=1)
            current = (start + offset, call.split()[1:], " ".join(output).split())
        elif current and line.startswith("  ") and line.strip():
            current[2].extend(line.split())
        else:
            if current:
                yield current
            current = None
    if current:
        yield current


def run(binary: str, arguments, together: bool):
    return subprocess.run(["tarvex", *arguments], executable=binary, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT if together else subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=60)


def console_lines(raw: bytes):
    """The rows that an 80-column console with tab stops every 8 columns shows."""
    written = raw.decode("cp437").replace("\r\n", "\n").split("\n")
    rows = []
    for index, row in enumerate(written):
        row = row.expandtabs(8)
        rows.extend(row[start:start + 80] for start in range(0, max(len(row), 1), 80))
        # A full row moves the cursor on by itself, so the line feed after it leaves one empty.
        if row and len(row) % 80 == 0 and index < len(written) - 1:
            rows.append("")
    return [row.rstrip() for row in rows]


def check_example(binary, number, arguments, expected):
    done = run(binary, arguments, together=True)
    text = RUNNING_TIME.sub("", done.stdout.decode("cp437").replace("\r\n", "\n"))
    fault = FAULT.search(" ".join(expected))
    expected_code = 128 + int(fault.group(1)) if fault else 0
    if not fault:
        if not text.endswith("\n\t"):
            return f"line {number}: tarvex {' '.join(arguments)}: no closing line in {text!r}"
        text = text[:-2]
    if text.split() != expected or done.returncode != expected_code:
        return (f"line {number}: tarvex {' '.join(arguments)}: the page says {' '.join(expected)!r} "
                f"(exit {expected_code}), the program wrote {text!r} (exit {done.returncode})")
    return None


def check_screen(binary, number, label, lines):
    arguments, code, stdout = {"usage": ([], 1, b"\a"), "help": (["/?"], 2, b"")}[label]
    done = run(binary, arguments, together=False)
    shown = console_lines(done.stderr)
    while shown and not shown[-1]:
        shown.pop()
    page = [line.rstrip() for line in lines]
    if shown != page or done.returncode != code or done.stdout != stdout:
        return (f"line {number}: the {label} screen differs:\n  page:    {page}\n"
                f"  program: {shown} (exit {done.returncode}, standard output {done.stdout!r})")
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--page", required=True)
    options = parser.parse_args()
    with open(options.page, encoding="ascii") as handle:
        page = handle.read()

    failures, checked = [], 0
    for label, start, lines in read_blocks(page):
        if label:
            failures.append(check_screen(options.binary, start, label, lines))
            checked += 1
            continue
        for number, arguments, expected in read_examples(start, lines):
            failures.append(check_example(options.binary, number, arguments, expected))
            checked += 1
    failures = [f for f in failures if f]
    for failure in failures:
        print(failure)
    print(f"{checked - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
