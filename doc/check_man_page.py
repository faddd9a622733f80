#!/usr/bin/env python3
"""Checks the manual pages and the README against the built program: every example call in a
page is run and its output compared with what the page says, the two screens are compared line
by line, and every script example of the page and the README is run and its output compared;
each of them under a frozen clock and under one that steps a second at every reading, so that
every calculation writes its running-time line. Then the page as a reader gets it: rendered at
80 columns, no line wider, no word hyphenated, no opening quotation mark left at a line's end,
the sections a reader of the page's language looks for in their order, a date in the header.
In the source, a call written inline (outside an example block) keeps its blanks unbreakable
("\ "), so that no call is broken across lines.

usage: check_man_page.py --binary PATH --page PATH [--page PATH ...] [--readme PATH ...]

In an example block (.EX to .EE) a line that begins with "tarvex " is a call, written as a shell
command line: what the shell would expand (*, ?, [ and bash's !) must be quoted. The text from
the first run of two or more blanks on, and the indented lines below it, are its output, compared
word for word without the leading tab, the running-time line and the closing line. A block after
the comment '.\\" screen: usage' or '.\\" screen: help' is that screen as an 80-column console
shows it. A block with lines that begin with "$ " is a script: those lines run in bash, one after
the other, in an empty folder, with tarvex on the PATH (argument 0 "tarvex"), and the block's
other lines are what the terminal shows, standard output and standard error together, line by
line. A block after the comment '.\\" not run: REASON' is left out. In the README, a block
indented by four blanks with lines that begin with "$ " is a script in the same way, and one whose
every line begins with "tarvex " holds calls in the same way. Every line of a README reads on an
80-column terminal: none is wider, apart from a table's rows (which begin with "|").
"""
import argparse
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# The end-to-end table's clock library and clock settings serve this check too.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from clock_library import FAKETIME_LIBRARY, asan_options_under_clock_library  # noqa: E402
from table import frozen, stepping  # noqa: E402

# The escapes that the page uses inside its example blocks.
ESCAPES = {
    r"\-": "-", r"\e": "\\", r"\(aq": "'",
    r"\(:a": "ä", r"\(:o": "ö", r"\(:u": "ü", r"\(:U": "Ü", r"\(ss": "ß",
}
ESCAPE_PATTERN = re.compile("|".join(re.escape(e) for e in ESCAPES))

# What a shell expands in an unquoted word: file name patterns, and bash's history.
SHELL_EXPANDS = re.compile(r"[*?\[!]")

# For each language of a page (told by the name of its second section): the sections in the
# order its reader looks for them, others may stand between; and its opening quotation mark.
LANGUAGES = {
    "ÜBERSICHT": (["NAME", "ÜBERSICHT", "BESCHREIBUNG", "OPERATOREN", "BEISPIELE", "EXIT-STATUS",
                   "UMGEBUNG", "SIEHE AUCH", "AUTOREN", "FEHLER MELDEN"], "„"),
    "SYNOPSIS": (["NAME", "SYNOPSIS", "DESCRIPTION", "OPERATORS", "EXAMPLES", "EXIT STATUS",
                  "ENVIRONMENT", "SEE ALSO", "AUTHORS", "REPORTING BUGS"], "“"),
}
# A call in a macro line's quoted argument with a blank at which the typesetter may break it.
BREAKABLE_CALL = re.compile(r'^\.[BIR]{1,2} .*"tarvex [^"]*"', re.MULTILINE)
WIDTH = 80
# The header's third field: the date of the page's last change.
HEADER_DATE = re.compile(r'^\.TH \S+ \d+ "?\d{4}-\d\d-\d\d"? ', re.MULTILINE)
# A word that the typesetter broke at a line's end: a hyphen after a letter, a small letter on.
HYPHENATED = re.compile(r"[a-zäöüß][-\u2010]$")

RUNNING_TIME = re.compile(r"\t\t\t Zeit: -?\d+ Sek\.\n")
FAULT = re.compile(r"Laufzeitfehler M61(\d\d)")

# The clocks that every example runs under, with the clock library preloaded into the program
# alone: a frozen one, and one whose every reading is a second after the one before, so that a
# calculation's two readings always differ.
FROZEN = "frozen clock"
STEPPING = "clock stepping a second"
CLOCKS = {FROZEN: frozen(), STEPPING: stepping(1)}


def unescape(line: str, where: int) -> str:
    if "\\" in ESCAPE_PATTERN.sub("", line):
        sys.exit(f"line {where}: an escape this check does not know: {line}")
    return ESCAPE_PATTERN.sub(lambda m: ESCAPES[m.group(0)], line)


def read_blocks(page: str):
    """Yields (label, first line number, lines) for every example block; label is the screen's
    name, "not run", or None."""
    label, block, start = None, None, 0
    for number, line in enumerate(page.splitlines(), 1):
        if line.startswith('.\\" screen: '):
            label = line.split(":", 1)[1].strip()
        elif line.startswith('.\\" not run: '):
            label = "not run"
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


def sanitizer_environment():
    """The environment for a build with AddressSanitizer under the preloaded clock library."""
    return dict(os.environ, ASAN_OPTIONS=asan_options_under_clock_library())


def clock_environment(clock: str):
    return dict(sanitizer_environment(), TZ="UTC", LD_PRELOAD=FAKETIME_LIBRARY,
                FAKETIME=CLOCKS[clock])


def run(binary: str, arguments, together: bool, clock: str):
    return subprocess.run(["tarvex", *arguments], executable=binary, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT if together else subprocess.PIPE,
                          stdin=subprocess.DEVNULL, env=clock_environment(clock), timeout=60)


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


def check_example(binary, number, call, expected, clock):
    arguments, failure = shell_words(number, call)
    if failure:
        return failure
    done = run(binary, arguments, together=True, clock=clock)
    written = done.stdout.decode("cp437").replace("\r\n", "\n")
    text = RUNNING_TIME.sub("", written)
    fault = FAULT.search(" ".join(expected))
    expected_code = 128 + int(fault.group(1)) if fault else 0
    where = f"line {number}: tarvex {' '.join(arguments)}, {clock}"
    if not fault:
        if not text.endswith("\n\t"):
            return f"{where}: no closing line in {text!r}"
        if clock == STEPPING and text == written:
            return f"{where}: no running-time line in {written!r}: the clock did not step"
        text = text[:-2]
    if text.split() != expected or done.returncode != expected_code:
        return (f"{where}: the page says {' '.join(expected)!r} (exit {expected_code}), the "
                f"program wrote {text!r} (exit {done.returncode})")
    return None


def check_screen(binary, number, label, lines, clock):
    arguments, code, stdout = {"usage": ([], 1, b"\a"), "help": (["/?"], 2, b"")}[label]
    done = run(binary, arguments, together=False, clock=clock)
    shown = console_lines(done.stderr)
    while shown and not shown[-1]:
        shown.pop()
    page = [line.rstrip() for line in lines]
    if shown != page or done.returncode != code or done.stdout != stdout:
        return (f"line {number}: the {label} screen differs, {clock}:\n  page:    {page}\n"
                f"  program: {shown} (exit {done.returncode}, standard output {done.stdout!r})")
    return None


def read_script(lines):
    """The commands of a script block (the lines after "$ ") and the lines it shows."""
    commands = [line[2:] for line in lines if line.startswith("$ ")]
    shown = [line.rstrip() for line in lines if not line.startswith("$ ")]
    return commands, shown


def check_script(binary, where, lines, clock):
    """Runs a script block in bash with tarvex on the PATH and compares what it shows."""
    commands, expected = read_script(lines)
    with tempfile.TemporaryDirectory() as folder:
        programs = os.path.join(folder, "bin")
        work = os.path.join(folder, "work")
        os.mkdir(programs)
        os.mkdir(work)
        # The program alone gets the clock; the shell and the other commands keep the real one.
        wrapper = os.path.join(programs, "tarvex")
        with open(wrapper, "w", encoding="utf-8") as handle:
            handle.write("#!/bin/bash\nexport TZ=UTC LD_PRELOAD=%s FAKETIME=%s\nexec -a tarvex %s \"$@\"\n"
                         % (shlex.quote(FAKETIME_LIBRARY), shlex.quote(CLOCKS[clock]),
                            shlex.quote(os.path.abspath(binary))))
        os.chmod(wrapper, 0o755)
        environment = dict(sanitizer_environment(),
                           PATH=programs + os.pathsep + os.environ.get("PATH", ""))
        done = subprocess.run(["bash", "-c", "\n".join(commands)], cwd=work, env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=60)
    shown = [line.rstrip() for line in done.stdout.decode("utf-8", "replace").split("\n")]
    while shown and not shown[-1]:
        shown.pop()
    if shown != expected:
        return (f"{where}, {clock}: the script shows otherwise:\n  expected: {expected}\n"
                f"  shown:    {shown}")
    return None


def readme_blocks(readme: str):
    """Yields (first line number, lines) for each README block of four-blank indented lines."""
    block, start = [], 0
    for number, line in enumerate(readme.splitlines() + [""], 1):
        if line.startswith("    "):
            if not block:
                start = number
            block.append(line[4:])
            continue
        if block:
            yield start, block
        block = []


def readme_scripts(readme: str):
    """The README's blocks that hold a line beginning with "$ "."""
    return [(start, block) for start, block in readme_blocks(readme)
            if any(entry.startswith("$ ") for entry in block)]


def readme_calls(readme: str):
    """The README's blocks whose every line is a call ("tarvex ..." and its output)."""
    return [(start, block) for start, block in readme_blocks(readme)
            if all(entry.startswith("tarvex ") for entry in block)]


def readme_width(readme_path: str, readme: str):
    """The lines of the README wider than an 80-column terminal, a table's rows apart."""
    wide = [f"{readme_path} line {number}: {len(line)} columns"
            for number, line in enumerate(readme.splitlines(), 1)
            if len(line) > WIDTH and not line.startswith("|")]
    return "\n".join(wide) or None


def faketime_present():
    return bool(glob.glob(FAKETIME_LIBRARY.replace("$LIB", "lib*/*")) or
                glob.glob(FAKETIME_LIBRARY.replace("$LIB", "lib*")))


def render(page_path: str):
    """The page as man shows it on an 80-column terminal, one string a line."""
    groff = shutil.which("groff")
    if groff is None:
        sys.exit("groff is needed to render the page (Debian package groff-base)")
    done = subprocess.run([groff, "-man", "-Tutf8", f"-rLL={WIDTH}n", f"-rLT={WIDTH}n", "-P-cbou",
                           page_path], stdout=subprocess.PIPE, check=True, timeout=60)
    return done.stdout.decode("utf-8").splitlines()


def check_rendering(rendered, opening_quote):
    failures = []
    for number, line in enumerate(rendered, 1):
        if len(line) > WIDTH:
            failures.append(f"rendered line {number} is {len(line)} columns wide: {line.strip()}")
        if line.rstrip().endswith(opening_quote):
            failures.append(f"rendered line {number} ends in an opening quotation mark: "
                            f"{line.strip()}")
    for number, (line, following) in enumerate(zip(rendered, rendered[1:]), 1):
        next_word = following.split()[0] if following.split() else ""
        if HYPHENATED.search(line.rstrip()) and next_word[:1].islower():
            failures.append(f"rendered line {number} hyphenates a word: "
                            f"{line.split()[-1]} {next_word}")
    return failures


def page_sections(page: str):
    return [unescape(line[4:].strip('"'), 0) for line in page.splitlines()
            if line.startswith(".SH ")]


def check_layout(page: str, sections):
    failures = []
    if not HEADER_DATE.search(page):
        failures.append(".TH has no date (YYYY-MM-DD) as its third field")
    required = [name for name in page_sections(page) if name in sections]
    if required != sections:
        failures.append(f"sections {required}, wanted {sections} in this order")
    for call in BREAKABLE_CALL.finditer(page):
        failures.append(f"a call that may break across lines (write its blanks as \\ ): "
                        f"{call.group(0)}")
    return failures


def check_page(binary: str, page_path: str):
    """The failures of one page (None for each check that passed)."""
    with open(page_path, encoding="ascii") as handle:
        page = handle.read()
    found = page_sections(page)
    if len(found) < 2 or found[1] not in LANGUAGES:
        return [f"{page_path}: the second section, {found[1:2]}, tells no language I know"]
    sections, opening_quote = LANGUAGES[found[1]]
    results = []
    for clock in CLOCKS:
        for label, start, lines in read_blocks(page):
            if label == "not run":
                continue
            if label:
                results.append(check_screen(binary, start, label, lines, clock))
            elif any(line.startswith("$ ") for line in lines):
                results.append(check_script(binary, f"line {start}", lines, clock))
            else:
                for number, call, expected in read_examples(start, lines):
                    results.append(check_example(binary, number, call, expected, clock))
    for problems in (check_layout(page, sections),
                     check_rendering(render(page_path), opening_quote)):
        results.append("\n".join(problems) or None)
    return [result and f"{page_path}: {result}" for result in results]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--page", required=True, action="append")
    parser.add_argument("--readme", action="append", default=[])
    options = parser.parse_args()
    if not faketime_present():
        sys.exit("libfaketime is needed to run the examples under their clocks "
                 "(Debian package faketime)")

    # One entry a check: the failure's text, or None.
    results = []
    for page_path in options.page:
        results.extend(check_page(options.binary, page_path))
    for readme_path in options.readme:
        with open(readme_path, encoding="utf-8") as handle:
            readme = handle.read()
        results.append(readme_width(readme_path, readme))
        for clock in CLOCKS:
            for start, lines in readme_scripts(readme):
                results.append(check_script(options.binary, f"{readme_path} line {start}", lines,
                                            clock))
            for start, lines in readme_calls(readme):
                for number, call, expected in read_examples(start, lines):
                    failure = check_example(options.binary, number, call, expected, clock)
                    results.append(failure and f"{readme_path}: {failure}")
    failures = [result for result in results if result]
    for failure in failures:
        print(failure)
    print(f"{len(results) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or not results else 0


if __name__ == "__main__":
    sys.exit(main())
