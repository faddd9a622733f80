#!/usr/bin/env python3
"""Writes a text of the DOS archive as TYPE shows it: code page 437, CR LF line ends, every line
at most 79 columns (a line of 80 leaves the cursor on the next row, and its CR LF an empty row
after it). With --wrap, a paragraph with a longer line is wrapped at 79 columns; without it, a
longer line stops the build, as do a tab and a letter that code page 437 lacks.

usage: make_dos_text.py [--wrap] SOURCE OUTPUT      (SOURCE in UTF-8)
"""
import argparse
import sys
import textwrap

WIDTH = 79


def wrapped(text: str) -> str:
    paragraphs = text.split("\n\n")
    return "\n\n".join(
        textwrap.fill(" ".join(p.split()), WIDTH, break_long_words=False, break_on_hyphens=False)
        if any(len(line) > WIDTH for line in p.splitlines()) else p
        for p in paragraphs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrap", action="store_true")
    parser.add_argument("source")
    parser.add_argument("output")
    options = parser.parse_args()
    with open(options.source, encoding="utf-8", newline="") as source:
        text = source.read()
    if options.wrap:
        text = wrapped(text)
    for number, line in enumerate(text.split("\n"), 1):
        if "\t" in line or len(line) > WIDTH:
            sys.exit("%s:%d: a tab or more than %d columns: %r"
                     % (options.source, number, WIDTH, line))
    with open(options.output, "wb") as output:
        output.write(text.replace("\n", "\r\n").encode("cp437"))


if __name__ == "__main__":
    sys.exit(main())
