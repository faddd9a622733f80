#!/usr/bin/env python3
"""Checks the manual page against the built program: every example call in it is run and its
output compared with what the page says, and the two screens are compared line by line; then
the page as a reader gets it: rendered at 80 columns, no line wider and no word hyphenated, the
sections a German reader looks for in their order, a date in the header.

usage: check_man_page.py --binary PATH --page PATH

In an example block (.EX to .EE) a line that begins with "tarvex " is a call, written as a shell
command line: what the shell would expand (*, ?, [ and bash's !) must be quoted. The text from
the first run of two or more blanks on, and the indented lines below it, are its output, compared
word for word without the leading tab and the closing line. A block after the comment
'.\\" screen: usage' or '.\\" screen: help' is that screen as an 80-column console shows it.
"""
import argparse
import re
import shlex
import shutil
import subprocess
import sys

# The escapes that the page uses inside its example blocks.
ESCAPES = {
    r"\-": "-", r"\e": "\\", r"\(aq": "'",
    r"\(:a": "ä", r"\(:o": "ö", r"\(:u": "ü", r"\(:U": "Ü", r"\(ss": "ß",
}
ESCAPE_PATTERN = re.compile("|".join(re.escape(e) for e in ESCAPES))

# What a shell expands in an unquoted word: file name patterns, and bash's history.
SHELL_EXPANDS = re.compile(r"[*?\[!]")

# The sections in the order a German reader looks for them; others may stand between.
SECTIONS = ["NAME", "ÜBERSICHT", "BESCHREIBUNG", "OPERATOREN", "BEISPIELE", "EXIT-STATUS",
            "UMGEBUNG", "SIEHE AUCH", "AUTOREN", "FEHLER MELDEN"]
WIDTH = 80
# The header's third field: the date of the page's last change.
HEADER_DATE = re.compile(r'^\.TH \S+ \d+ "?\d{4}-\d\d-\d\d"? ', re.MULTILINE)
# A word that the typesetter broke at a line's end: a hyphen after a letter, a small letter on.
HYPHENATED = re.compile(r"[a-zäöüß][-\u2010]$")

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
            current = (start + offset, call, " ".join(output).split())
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


def shell_words(number, call):
    """The arguments that a shell passes for the call, or a failure: a word the shell would
    expand."""
    for word in call.split():
        if SHELL_EXPANDS.search(word) and not (word.startswith("'") and word.endswith("'")):
            return None, f"line {number}: {call}: quote {word} as a shell needs it"
    return shlex.split(call)[1:], None


def check_example(binary, number, call, expected):
    arguments, failure = shell_words(number, call)
    if failure:
        return failure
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


def render(page_path: str):
    """The page as man shows it on an 80-column terminal, one string a line."""
    groff = shutil.which("groff")
    if groff is None:
        sys.exit("groff is needed to render the page (Debian package groff-base)")
    done = subprocess.run([groff, "-man", "-Tutf8", f"-rLL={WIDTH}n", f"-rLT={WIDTH}n", "-P-cbou",
                           page_path], stdout=subprocess.PIPE, check=True, timeout=60)
    return done.stdout.decode("utf-8").splitlines()


def check_rendering(rendered):
    failures = []
    for number, line in enumerate(rendered, 1):
        if len(line) > WIDTH:
            failures.append(f"rendered line {number} is {len(line)} columns wide: {line.strip()}")
    for number, (line, following) in enumerate(zip(rendered, rendered[1:]), 1):
        next_word = following.split()[0] if following.split() else ""
        if HYPHENATED.search(line.rstrip()) and next_word[:1].islower():
            failures.append(f"rendered line {number} hyphenates a word: "
                            f"{line.split()[-1]} {next_word}")
    return failures


def check_layout(page: str):
    failures = []
    if not HEADER_DATE.search(page):
        failures.append(".TH has no date (YYYY-MM-DD) as its third field")
    found = [unescape(line[4:].strip('"'), 0) for line in page.splitlines()
             if line.startswith(".SH ")]
    required = [name for name in found if name in SECTIONS]
    if required != SECTIONS:
        failures.append(f"sections {required}, wanted {SECTIONS} in this order")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--page", required=True)
    options = parser.parse_args()
    with open(options.page, encoding="ascii") as handle:
        page = handle.read()

    # One entry a check: the failure's text, or None.
    results = []
    for label, start, lines in read_blocks(page):
        if label:
            results.append(check_screen(options.binary, start, label, lines))
            continue
        for number, call, expected in read_examples(start, lines):
            results.append(check_example(options.binary, number, call, expected))
    for problems in (check_layout(page), check_rendering(render(options.page))):
        results.append("\n".join(problems) or None)
    failures = [result for result in results if result]
    for failure in failures:
        print(failure)
    print(f"{len(results) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or not results else 0


if __name__ == "__main__":
    sys.exit(main())
