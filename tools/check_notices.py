#!/usr/bin/env python3
"""Checks that an artefact of a release ships the notice of every part that is compiled into its
program: lists what the program links (the link of the build that made it, run again with a
link map: each object file, each archive member) and what it includes (the compiler's record of
the headers of its objects), names the part that each comes from, and fails where a part whose
licence asks for its notice has none in the artefact's texts, or where a file comes from no
part that this check knows.

usage: check_notices.py --build BUILD_DIR --artefact PATH

BUILD_DIR is the CMake build folder (Ninja) whose program the artefact holds; PATH the
artefact: a tarball (.tar.gz), a Debian package (.deb), a ZIP (.zip) or a folder. A notice is
found by its content, in any text of the artefact (UTF-8, UTF-16 with its byte order mark, or
code page 437), wherever it lies.
"""
import argparse
import io
import os
import re
import shlex
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from dataclasses import dataclass
from pathlib import Path

@dataclass
class Part:
    name: str
    # Where its files are (a regular expression searched in the file's normalized path).
    files: str
    # The texts whose presence together in one text of the artefact is its notice; empty where
    # its licence asks no notice of a program that holds it.
    notice: tuple = ()
    why_no_notice: str = ""


EXPAT = "Permission is hereby granted, free of charge"
# In the order of the search: the first part whose files match takes the file.
PARTS = [
    Part("fast_float", r"/fast_float/", notice=("fast_float authors", EXPAT)),
    Part("musl", r"-linux-musl/", notice=("musl", "Rich Felker")),
    Part("winpthreads", r"-w64-mingw32/lib/libpthread\.a$",
         notice=("winpthreads", "Permission is hereby granted")),
    Part("mingw-w64", r"/mingw-w64/|-w64-mingw32/(?:lib|include)/",
         notice=("mingw-w64", "Redistributions in binary form must reproduce")),
    Part("GCC's run time and headers",
         r"/gcc(?:-cross)?/[^/]+/[^/]+/(?:crt\w*\.o|lib(?:gcc|gcc_eh|stdc\+\+|supc\+\+)\.a"
         r"|include(?:-fixed)?/)|/include/(?:[^/]+/)?c\+\+/",
         why_no_notice="the GCC Runtime Library Exception"),
    Part("the GNU C library's start code and the system's headers",
         r"^/usr/(?:lib(?:32|64)?/)?(?:[^/]+-linux-gnu[^/]*/)?(?:lib/)?(?:[SMg]?crt1|crt[in])\.o$"
         r"|/libc_nonshared\.a$|/libdl\.a$|^/usr/(?:[^/]+-linux-gnu[^/]*/)?include/",
         why_no_notice="the LGPL's exception for the start files; headers of declarations, "
                       "layouts and macros: the LGPL's section 5, Linux's syscall note"),
]


def own_part(build: Path) -> Part:
    """The program's own files: its source tree and build folder, the link-time optimiser's
    objects (its code and, with debug information, that information's), the Windows linker's
    own entry."""
    cache = (build / "CMakeCache.txt").read_text(errors="replace")
    source = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache, re.MULTILINE).group(1)
    folders = sorted({os.path.normpath(source), str(build)})
    return Part("tarvex", r"^(?:%s)/|\.ltrans\d*\.ltrans\.o$|\.debug\.temp\.o$|^dll stuff$"
                % "|".join(re.escape(folder) for folder in folders))


def part_of(path: str, parts):
    for part in parts:
        if re.search(part.files, path):
            return part
    return None


def link_command(build: Path):
    """The build's link of the program, as Ninja runs it (its last command)."""
    commands = subprocess.run(["ninja", "-C", str(build), "-t", "commands", "tarvex"], check=True,
                              capture_output=True, text=True).stdout.strip().splitlines()
    steps = [step.strip() for step in commands[-1].split(" && ") if step.strip() not in ("", ":")]
    return next(step for step in steps if " -o " in step)


def linked_files(build: Path, folder: str):
    """Every file that the link puts into the program: (its path, the archive's member or
    None). The link runs again in the build folder with its output and a link map in folder."""
    words = shlex.split(link_command(build))
    output = words.index("-o") + 1
    words[output] = os.path.join(folder, "program")
    link_map = os.path.join(folder, "program.map")
    subprocess.run(words + ["-Wl,-Map=" + link_map], cwd=build, check=True, capture_output=True)
    text = Path(link_map).read_text(errors="replace")
    members = re.findall(r"^(\S[^(\n]*\.(?:a|lib))\(([^)\n]+)\)", text, re.MULTILINE)
    loaded = [line[5:].strip() for line in text.splitlines() if line.startswith("LOAD ")]
    files = [(path, member) for path, member in members]
    # A file that the link loads whole: not an archive (its members are above) or a shared
    # library (not compiled in).
    files += [(path, None) for path in loaded
              if not re.search(r"\.(?:a|lib)$|\.so(?:\.[0-9.]+)?$|\.dll$", path)]
    return [(normalized(build, path), member) for path, member in files]


def included_files(build: Path):
    """The headers that the compiler read for the program's objects (Ninja's record of them)."""
    deps = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
                          capture_output=True, text=True).stdout
    headers = set()
    wanted = False
    for line in deps.splitlines():
        if line and not line.startswith(" "):
            target = line.split(":")[0]
            wanted = bool(re.match(r"CMakeFiles/(?:tarvex|tarvex_core)\.dir/", target))
        elif wanted and line.strip():
            headers.add(normalized(build, line.strip()))
    return sorted(headers)


def normalized(build: Path, path: str) -> str:
    if path == "dll stuff":
        return path
    return os.path.normpath(path if os.path.isabs(path) else os.path.join(build, path))


def texts_of(artefact: Path):
    """(name, text) of every text in the artefact."""
    for name, data in files_of(artefact):
        if data.startswith((b"\xff\xfe", b"\xfe\xff")):
            yield name, data.decode("utf-16", "replace")
        elif b"\0" not in data:
            try:
                yield name, data.decode("utf-8")
            except UnicodeDecodeError:
                yield name, data.decode("cp437")


def files_of(artefact: Path):
    if artefact.is_dir():
        for path in sorted(artefact.rglob("*")):
            if path.is_file():
                yield str(path.relative_to(artefact)), path.read_bytes()
    elif artefact.name.endswith(".deb"):
        tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(artefact)], check=True,
                             capture_output=True).stdout
        yield from tar_files(tarfile.open(fileobj=io.BytesIO(tar)))
    elif artefact.name.endswith(".zip"):
        with zipfile.ZipFile(artefact) as archive:
            for name in archive.namelist():
                if not name.endswith("/"):
                    yield name, archive.read(name)
    else:
        with tarfile.open(artefact) as archive:
            yield from tar_files(archive)


def tar_files(archive):
    for member in archive.getmembers():
        if member.isfile():
            yield member.name, archive.extractfile(member).read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--artefact", required=True)
    options = parser.parse_args()
    build = Path(options.build).resolve()
    artefact = Path(options.artefact)
    with tempfile.TemporaryDirectory() as folder:
        linked = linked_files(build, folder)
    parts = [own_part(build)] + PARTS
    brought = {}  # part name -> what brought it in
    unknown = []
    for path, member in linked + [(path, None) for path in included_files(build)]:
        part = part_of(path, parts)
        shown = "%s(%s)" % (os.path.basename(path), member) if member else os.path.basename(path)
        if part is None:
            unknown.append(path + ("(%s)" % member if member else ""))
        else:
            brought.setdefault(part.name, []).append(shown)
    texts = list(texts_of(artefact))
    failed = bool(unknown)
    for path in unknown:
        print("no part known for %s: say in tools/check_notices.py what it is and whether its "
              "licence asks for a notice" % path)
    for part in parts[1:]:
        if part.name not in brought:
            continue
        what = brought[part.name]
        summary = "%s (%d files: %s%s)" % (part.name, len(what), ", ".join(what[:4]),
                                           ", ..." if len(what) > 4 else "")
        if not part.notice:
            print("%s: no notice asked (%s)" % (summary, part.why_no_notice))
            continue
        holders = [name for name, text in texts if all(words in text for words in part.notice)]
        if holders:
            print("%s: its notice in %s" % (summary, ", ".join(holders)))
        else:
            print("%s: NO NOTICE in %s (a text with %s)" % (
                summary, artefact.name, " and ".join(repr(words) for words in part.notice)))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
