#!/usr/bin/env python3
"""Checks that the project speaks of tarvex as itself: a calculator for the DOS command line,
whose builds for today's systems write the same bytes as on DOS. A file of the project that
calls it a reproduction, a clone, a copy or an imitation of another program, or speaks of an
original that it follows, fails the check (in English or German, any case), each place named.

usage: check_self_description.py --root SOURCE_TREE

The files are those that git tracks where the tree is a checkout, else every file below the
root (the source tarball); files with a NUL byte are passed over, and so is this one, which
holds the words it looks for.
"""
import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

# Each way of speaking of tarvex as another program's follower; "reproducible" (a build that
# gives the same bytes again) and a git clone of this commit are not among them.
FOLLOWER_WORDS = re.compile(
    r"\breproduc(?:e|es|ed|ing|tion|tions)\b"
    r"|\boriginal\b"
    r"|\bclones? of (?!this\b)"
    r"|\b(?:replica|imitation|imitates|remake|re-?implementation|re-?implements)\b"
    r"|\bcop(?:y|ies) of (?:the|a|an) (?:DOS|original|old|earlier)\b"
    r"|\bport of (?:the|a|an)\b"
    r"|nachgebildet|nachbild|nachbau|nachgebaut|nachahm|\bklon"
    r"|\bkopie (?:des|eines) (?:DOS|Original)",
    re.IGNORECASE)

# What licences say of copies of themselves ("must reproduce the above copyright notice",
# "reproduction, and distribution"): no words of tarvex, taken out of a line before it is read.
LICENCE_IDIOMS = re.compile(
    r"must reproduce|reproduc(?:e|tion),? (?:and|or) distribut\w*|reproduce (?:the|this|such)",
    re.IGNORECASE)

SKIPPED_FOLDERS = {".git", "build"}


def project_files(root: Path):
    """The project's files: git's list in a checkout, else every file below the root."""
    if (root / ".git").exists():
        listing = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], check=True,
                                 capture_output=True).stdout
        return [root / name.decode("utf-8", "surrogateescape")
                for name in listing.split(b"\0") if name]
    files = []
    for folder, folders, names in os.walk(root):
        folders[:] = sorted(f for f in folders if f not in SKIPPED_FOLDERS)
        files += [Path(folder) / name for name in sorted(names)]
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    root = Path(parser.parse_args().root).resolve()
    itself = Path(__file__).resolve()
    found = []
    checked = 0
    for path in project_files(root):
        if path.resolve() == itself or not path.is_file():
            continue
        data = path.read_bytes()
        if b"\0" in data:
            continue
        checked += 1
        for number, line in enumerate(data.decode("utf-8", "replace").splitlines(), 1):
            for match in FOLLOWER_WORDS.finditer(LICENCE_IDIOMS.sub("", line)):
                found.append("%s:%d: %r in: %s" % (path.relative_to(root), number, match.group(0),
                                                   line.strip()))
    for place in found:
        print(place)
    if found:
        print("tarvex is a calculator for the DOS command line, whose builds for today's systems "
              "write the same bytes as on DOS: these %d places speak of it as another program's "
              "follower" % len(found))
        return 1
    print("%d files: tarvex spoken of as itself in every one" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
