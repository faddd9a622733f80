#!/usr/bin/env python3
"""Every file that names all the operators names each one that the operator table has.

The operators are the texts of the rows of front/command_line.cpp (arguments.is(N, "TEXT")). A
file names one where it stands as a word of its own in code, whatever the file's layout:
  - in a call: among the three words after the program's name (tarvex, TARVEX, .\\tarvex),
    quoted as a shell needs it or not ('*', "*");
  - as a code span of its own in Markdown (`*`);
  - as a word of a manual page's font macro (.B, .BR, .I, ...), its escapes read (\\- is -,
    \\(aq a quote).
A dash in prose ("für DOS - Rechner", "tarvex @PROJECT_VERSION@ - Rechner") is no operator: it
stands neither in code nor among the words of a call.
"""
import argparse
import re
import sys
from pathlib import Path

# The files that name every operator (tests/README.md, "An operator row").
FILES = [
    "README.md",
    "doc/README.user.md",
    "doc/tarvex.1.in",
    "doc/de/tarvex.1.in",
    "packaging/dos/LIESMICH.TXT",
    "packaging/windows/LIESMICH.txt",
]

TABLE = "front/command_line.cpp"


def table_operators(root: Path) -> list:
    source = (root / TABLE).read_text(encoding="utf-8")
    rows = source[source.index("void run_operator_rows"):]
    rows = rows[:rows.index("\n}\n")]
    return re.findall(r'arguments\.is\(\d, "([^"]+)"\)', rows)


def read_groff_escapes(line: str) -> str:
    return (line.replace("\\(aq", "'").replace("\\-", "-").replace("\\&", "")
            .replace("\\ ", " "))


def unquoted(word: str) -> str:
    return word.strip("'\"`,;")


# The name and up to three words, not a title's version (tarvex @PROJECT_VERSION@ - ...).
CALL = re.compile(r"(?i)(?:^|[\s`$(])(?:\.\\)?tarvex(?![ \t]+@)((?:[ \t]+[^\s`|]+){1,3})")
CODE_SPAN = re.compile(r"`([^`\s]+)`")
FONT_MACRO = re.compile(r"^\.(?:B|I|R|BR|RB|BI|IB|RI|IR)\s+(.*)$")


def named_words(text: str) -> set:
    words = set()
    for line in text.splitlines():
        line = read_groff_escapes(line)
        for call in CALL.finditer(line):
            words.update(unquoted(word) for word in call.group(1).split())
        words.update(CODE_SPAN.findall(line))
        macro = FONT_MACRO.match(line)
        if macro:
            words.update(unquoted(word) for word in macro.group(1).split())
    return words


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, required=True, help="the source tree")
    root = parser.parse_args().root
    operators = table_operators(root)
    if len(operators) < 2:
        print(f"{TABLE}: no operator rows found", file=sys.stderr)
        return 1
    failed = 0
    for name in FILES:
        named = named_words((root / name).read_text(encoding="utf-8"))
        missing = [op for op in operators if op not in named]
        if missing:
            print(f"{name}: names no {' '.join(missing)} (the operator table has them)")
            failed += 1
    print(f"{len(FILES) - failed} passed, {failed} failed: {len(operators)} operators "
          f"({' '.join(operators)}) in {len(FILES)} files")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
