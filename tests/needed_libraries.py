#!/usr/bin/env python3
"""Checks the shared libraries that the program needs against those that its build expects: an
ELF program's NEEDED entries (readelf, which reads every architecture), a Windows program's DLLs
(objdump). A new one fails: a call that pulls in a library (std::fmod links libm.so.6) costs
every run its loading.

usage: needed_libraries.py --binary PATH [--expect PATTERN]... [--objdump CMD]
  Each PATTERN (fnmatch: libasan.so.* for a runtime's version) matches one library.
"""
import argparse
import fnmatch
import re
import subprocess
import sys


def needed_of(binary: str, objdump: str) -> list:
    with open(binary, "rb") as program:
        magic = program.read(4)
    if magic[:2] == b"MZ":
        listing = subprocess.run([objdump, "-p", binary], capture_output=True, text=True,
                                 check=True).stdout
        return re.findall(r"^\s*DLL Name: (\S+)", listing, re.M)
    listing = subprocess.run(["readelf", "--wide", "--dynamic", binary], capture_output=True,
                             text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", listing)


def unmatched(needed: list, patterns: list):
    """(libraries that no pattern takes, patterns that no library matches), each pattern taking
    one library."""
    left = list(needed)
    missing = []
    for pattern in patterns:
        match = next((library for library in left if fnmatch.fnmatchcase(library, pattern)), None)
        if match is None:
            missing.append(pattern)
        else:
            left.remove(match)
    return left, missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--expect", action="append", default=[])
    parser.add_argument("--objdump", default="objdump")
    options = parser.parse_args()
    needed = needed_of(options.binary, options.objdump)
    extra, missing = unmatched(needed, options.expect)
    print("%s needs: %s" % (options.binary, " ".join(needed) or "no shared library"))
    for library in extra:
        print("FAIL it needs %s, which this build does not expect (a call into a library that "
              "the program did not load before?)" % library)
    for pattern in missing:
        print("FAIL it no longer needs %s: the build's list (tests/CMakeLists.txt) names it"
              % pattern)
    return 1 if extra or missing else 0


if __name__ == "__main__":
    sys.exit(main())
