#!/usr/bin/env python3
"""Checks the DOS archive as a DOS user takes it: its own name and every member's in 8.3 form,
the layout (APPINFO, BIN, DOC, SOURCE), the program and the source tarball the same bytes as
the release's, every text a DOS text file that TYPE shows (code page 437, CR LF, at most 79
columns), the read-me's first screen (what tarvex is, what it needs, how to start it, and how to
read on), TARVEX.LSM's fields, and the notices of what the program is compiled from.

usage: check_archive.py --program TARVEX.COM --source-tarball TARBALL --version VERSION ARCHIVE
"""
import argparse
import re
import sys
import zipfile
from pathlib import Path

MEMBERS = ["APPINFO/TARVEX.LSM", "BIN/TARVEX.COM", "DOC/TARVEX/LIESMICH.TXT",
           "DOC/TARVEX/LICENSE.TXT", "DOC/TARVEX/FASTFLT.TXT", "SOURCE/TARVEX/SOURCES.TGZ"]
SHORT_NAME = re.compile(r"[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?", re.IGNORECASE)
WIDTH = 79
# What TYPE LIESMICH.TXT | MORE shows before it first stops, on a screen of 25 rows.
FIRST_SCREEN = 23
FIRST_SCREEN_SAYS = {
    "what tarvex is": "Rechner für die DOS-Kommandozeile",
    "the processor": "386",
    "the coprocessor": "x87",
    "the memory": "64 KB",
    "how to start it": "TARVEX 3 + 4",
    "how to read on": "TYPE LIESMICH.TXT | MORE",
}
LSM_FIELDS = ["Title", "Version", "Entered-date", "Description", "Keywords", "Author",
              "Maintained-by", "Primary-site", "Platforms", "Copying-policy"]
NOTICES = {
    "DOC/TARVEX/LICENSE.TXT": ["MIT License", "Copyright (c) 2026 die tarvex-Entwickler",
                               "Permission is hereby granted, free of charge"],
    "DOC/TARVEX/FASTFLT.TXT": ["fast_float", "Copyright (c) 2021 The fast_float authors",
                               "Permission is hereby granted, free of charge"],
}


def text_problems(name: str, data: bytes):
    problems = []
    if not data.endswith(b"\r\n"):
        problems.append("%s does not end with CR LF" % name)
    for number, line in enumerate(data.split(b"\r\n")[:-1], 1):
        if b"\n" in line or b"\r" in line:
            problems.append("%s:%d: a line end other than CR LF" % (name, number))
        shown = line.decode("cp437")
        if "\t" in shown or len(shown) > WIDTH:
            problems.append("%s:%d: %d columns or a tab: %r" % (name, number, len(shown), shown))
    return problems


def lsm_problems(data: bytes, version: str):
    lines = data.decode("cp437").split("\r\n")
    problems = []
    if lines[0] != "Begin3" or "End" not in lines:
        problems.append("TARVEX.LSM is not framed by Begin3 and End")
    fields = dict(re.match(r"([A-Za-z-]+):\s*(.*)", line).groups()
                  for line in lines if re.match(r"[A-Za-z-]+:", line))
    for field in LSM_FIELDS:
        if not fields.get(field):
            problems.append("TARVEX.LSM has no %s" % field)
    if fields.get("Version") != version:
        problems.append("TARVEX.LSM's version %r, not %r" % (fields.get("Version"), version))
    if not re.fullmatch(r"\d{4}-\d\d-\d\d", fields.get("Entered-date", "")):
        problems.append("TARVEX.LSM's date %r is not YYYY-MM-DD" % fields.get("Entered-date"))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--source-tarball", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("archive")
    options = parser.parse_args()

    problems = []
    if not SHORT_NAME.fullmatch(Path(options.archive).name):
        problems.append("the archive's name %s is not 8.3" % Path(options.archive).name)
    with zipfile.ZipFile(options.archive) as archive:
        names = archive.namelist()
        if names != MEMBERS:
            problems.append("the archive holds %s, not %s" % (names, MEMBERS))
        for name in names:
            for part in name.split("/"):
                if not SHORT_NAME.fullmatch(part):
                    problems.append("%s: %s is not 8.3" % (name, part))
        member = {name: archive.read(name) for name in names}
    if member.get("BIN/TARVEX.COM") != Path(options.program).read_bytes():
        problems.append("BIN/TARVEX.COM is not %s" % options.program)
    if member.get("SOURCE/TARVEX/SOURCES.TGZ") != Path(options.source_tarball).read_bytes():
        problems.append("SOURCE/TARVEX/SOURCES.TGZ is not %s" % options.source_tarball)
    for name, data in member.items():
        if name.endswith((".TXT", ".LSM")):
            problems += text_problems(name, data)
    readme = [data for name, data in member.items() if name.endswith("/LIESMICH.TXT")]
    if readme:
        first = "\n".join(readme[0].decode("cp437").split("\r\n")[:FIRST_SCREEN])
        for what, words in FIRST_SCREEN_SAYS.items():
            if words not in first:
                problems.append("the read-me's first %d rows lack %s (%r)"
                                % (FIRST_SCREEN, what, words))
    if "APPINFO/TARVEX.LSM" in member:
        problems += lsm_problems(member["APPINFO/TARVEX.LSM"], options.version)
    for name, needed in NOTICES.items():
        text = " ".join(member.get(name, b"").decode("cp437").split())
        problems += ["%s lacks %r" % (name, words) for words in needed if words not in text]
    for problem in problems:
        print("FAIL", problem)
    print("%s: %d members, %d problems" % (Path(options.archive).name, len(member), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
