#!/usr/bin/env python3
"""Checks the README's install commands and debian/control's Build-Depends against the one list
of Debian packages, tools/debian_packages.txt: the README's first command installs the packages
of the build, its Prerequisites those of the build and the tests, every later one (a package or
a platform of its own) only packages of the list, and Build-Depends names those marked
`package`."""
import argparse
import pathlib
import re
import sys


def listed_packages(path):
    """Each package of the list with its set of uses, in the list's order."""
    packages = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if words:
            packages[words[0]] = set(words[1].split(",")) if len(words) > 1 else set()
    return packages


def with_uses(packages, *uses):
    return [name for name, its_uses in packages.items() if its_uses & set(uses)]


def readme_installs(readme):
    """The package lists of the README's apt-get install commands, in the README's order (a
    command may go on on the next line after a backslash)."""
    return [match.replace("\\\n", " ").split()
            for match in re.findall(r"apt-get install ((?:[a-z0-9+.:\- ]|\\\n)+)", readme)]


def build_depends(control):
    """The package names of debian/control's Build-Depends (debhelper-compat is debhelper's)."""
    field = re.search(r"^Build-Depends:(.*?)^(?=\S)", control, re.S | re.M).group(1)
    names = [re.match(r"\s*([a-z0-9+.\-]+)", entry).group(1)
             for entry in field.split(",") if entry.strip()]
    return ["debhelper" if name == "debhelper-compat" else name for name in names]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).parent.parent)
    root = parser.parse_args().root
    packages = listed_packages(root / "tools/debian_packages.txt")
    faults = []

    expected_installs = [with_uses(packages, "build"), with_uses(packages, "build", "test")]
    installs = readme_installs((root / "README.md").read_text(encoding="utf-8"))
    if installs[:2] != expected_installs:
        faults.append(f"README.md installs {installs[:2]}, the list says {expected_installs}")
    for install in installs[2:]:
        unlisted = [name for name in install if name not in packages]
        if unlisted:
            faults.append(f"README.md installs {unlisted}, which the list does not have")

    named = build_depends((root / "debian/control").read_text(encoding="utf-8"))
    marked = with_uses(packages, "package")
    if sorted(named) != sorted(marked):
        faults.append(f"debian/control's Build-Depends names {sorted(named)}, "
                      f"the list marks {sorted(marked)}")

    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
