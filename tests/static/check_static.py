#!/usr/bin/env python3
"""Checks what a static build promises: the program needs no shared library, and runs where there
is nothing else.

usage: check_static.py needs-nothing --binary PATH
       check_static.py empty-root --binary PATH [--emulator CMD]

needs-nothing reads the program's headers (readelf, which reads every architecture): no program
interpreter (INTERP) and no shared library (NEEDED).

empty-root runs the program in a new mount namespace whose root is an empty tmpfs holding it
alone, and compares its bytes and exit code: "tarvex 3 + 4" into pipes, and a row of a terminal
in ISO-8859-15, whose letters come from the C library's iconv, which must find all it needs in
the program itself. Then the same row on terminals whose locale names no set (de_DE): with no
locale data in the root, the ASCII forms; with data that localedef made put into the root, the
letters, from each place that the program reads (the standard folder, the archive, a folder of
LOCPATH). With an emulator (qemu-user, itself a
dynamic program of the host) the emulator and the host's libraries it loads go into the root
too, under their own paths: nothing of the target's architecture but the program. A machine that
refuses a new mount namespace skips the check (exit 77), except under CI=true, where it fails;
so do the runs with locale data where localedef or the locales' sources (Debian's locales) are
missing.
"""
import argparse
import os
import pty
import re
import shlex
import shutil
import subprocess
import sys
import tty
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from streams import read_to_end  # noqa: E402

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test



@dataclass
class Run:
    name: str
    args: list
    stdout: bytes = b""
    stderr: bytes = b""
    terminal: bool = False  # both streams on one terminal, compared as stdout
    environment: dict = field(default_factory=dict)
    # Locale data that localedef makes, put into the root: (what it makes, where in the root).
    locale_data: tuple = ()


REFUSED_FACTORIAL = ["23", "!"]
WITH_LETTERS = b"\t Fakult\xe4t nur bis einschlie\xdflich 22 !\r\n\t"
IN_ASCII = b"\t Fakultaet nur bis einschliesslich 22 !\r\n\t"
# What localedef makes for the runs, in a folder of its own (its --prefix): the files below it.
LOCALE_FOLDER = "usr/lib/locale"
MADE_BY_LOCALEDEF = {
    "de_DE": (["--no-archive", "-i", "de_DE", "-f", "ISO-8859-1", "de_DE"],
              LOCALE_FOLDER + "/de_DE/LC_CTYPE"),
    "de_DE@euro": (["-i", "de_DE@euro", "-f", "ISO-8859-15", "de_DE@euro"],
                   LOCALE_FOLDER + "/locale-archive"),
}

RUNS = [
    Run("3 + 4 into pipes", ["3", "+", "4"], stderr=b"\t7.00\r\n\t"),
    Run("refused factorial on a terminal in ISO-8859-15", REFUSED_FACTORIAL, stdout=WITH_LETTERS,
        terminal=True, environment={"LANG": "de_DE.ISO-8859-15"}),
    Run("the same in de_DE, without locale data", REFUSED_FACTORIAL, stdout=IN_ASCII,
        terminal=True, environment={"LANG": "de_DE"}),
    Run("the same in de_DE, its data in the standard folder", REFUSED_FACTORIAL,
        stdout=WITH_LETTERS, terminal=True, environment={"LANG": "de_DE"},
        locale_data=(("de_DE", LOCALE_FOLDER + "/de_DE/LC_CTYPE"),)),
    Run("the same in de_DE@euro, its data in the archive", REFUSED_FACTORIAL,
        stdout=WITH_LETTERS, terminal=True, environment={"LC_ALL": "de_DE@euro"},
        locale_data=(("de_DE@euro", LOCALE_FOLDER + "/locale-archive"),)),
    Run("the same in a locale of LOCPATH's folder", REFUSED_FACTORIAL, stdout=WITH_LETTERS,
        terminal=True, environment={"LANG": "xx_LOCPATH", "LOCPATH": "/nowhere::/locales"},
        locale_data=(("de_DE", "locales/xx_LOCPATH/LC_CTYPE"),)),
]


def made_locale_data(folder: str):
    """Makes the locale data of MADE_BY_LOCALEDEF under the folder: each file's path by what
    made it, or the reason why none could be made."""
    made = {}
    for name, (arguments, file) in MADE_BY_LOCALEDEF.items():
        os.makedirs(os.path.join(folder, LOCALE_FOLDER), exist_ok=True)
        try:
            done = subprocess.run(["localedef", "--prefix=" + folder] + arguments,
                                  capture_output=True, timeout=120)
        except FileNotFoundError:
            return "no localedef here (Debian's locales)"
        path = os.path.join(folder, file)
        if not os.path.isfile(path):
            return "localedef made no %s: %s" % (name, done.stderr.decode("utf-8", "replace").strip())
        made[name] = path
    return made

# The shell script run inside the new namespace: an empty tmpfs on the folder, the files copied
# in (each "source:destination" under the root), then the command with the folder as its root.
INSIDE = r"""
set -eu
root=$1; shift
mount -t tmpfs -o mode=0755 tarvex-root "$root"
while [ "$1" != -- ]; do
  source=${1%%:*}; target=$root/${1#*:}
  mkdir -p "$(dirname "$target")"
  cp "$source" "$target"
  shift
done
shift
exec chroot "$root" "$@"
"""


def needs_nothing(binary: str) -> int:
    headers = subprocess.run(["readelf", "--wide", "--program-headers", "--dynamic", binary],
                             capture_output=True, text=True, check=True).stdout
    found = [line.strip() for line in headers.splitlines()
             if re.search(r"^\s*INTERP\b|\(NEEDED\)", line)]
    if found:
        print("%s needs what a static program does not:\n  %s" % (binary, "\n  ".join(found)))
        return 1
    print("%s: no program interpreter, no shared library" % binary)
    return 0


def host_libraries(program: str):
    """The shared libraries that the host's dynamic loader maps for a program of the host, its
    own loader among them (ldd's absolute paths)."""
    listing = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    return sorted(set(re.findall(r"(/\S+) \(0x", listing)))


def on_a_terminal(command, env):
    """Runs the command with both streams on one raw terminal: (its bytes, b"", exit code)."""
    reader, writer = pty.openpty()
    tty.setraw(writer)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=writer, stderr=writer,
                               env=env)
    os.close(writer)
    return read_to_end(reader), b"", process.wait(timeout=120)


def empty_root(binary: str, emulator) -> int:
    files = ["%s:tarvex" % os.path.abspath(binary)]
    command = ["/tarvex"]
    if emulator:
        launcher = shutil.which(emulator[0])
        files += ["%s:%s" % (path, path) for path in [launcher] + host_libraries(launcher)]
        command = [launcher] + emulator[1:] + command
    root = os.path.join(os.path.dirname(os.path.abspath(binary)), "empty_root")
    os.makedirs(root, exist_ok=True)
    unshare = ["unshare", "--mount", "--propagation", "private", "--fork"]
    if os.geteuid() != 0:
        unshare.insert(1, "--map-root-user")
    held = "the program" if not emulator else "the program, %s and its %d host libraries" % (
        os.path.basename(emulator[0]), len(files) - 2)
    failed = 0
    locale_data = made_locale_data(os.path.join(os.path.dirname(root), "locale_data"))
    for run in RUNS:
        if run.locale_data and isinstance(locale_data, str):
            print("%s: cannot run: %s" % (run.name, locale_data))
            failed += os.environ.get("CI") == "true"
            continue
        data = ["%s:%s" % (locale_data[made], place) for made, place in run.locale_data]
        started = (unshare + ["sh", "-c", INSIDE, "sh", root] + files + data + ["--"] + command
                   + run.args)
        env = {"PATH": os.environ["PATH"], **run.environment}
        if run.terminal:
            out, err, code = on_a_terminal(started, env)
        else:
            done = subprocess.run(started, stdin=subprocess.DEVNULL, capture_output=True, env=env,
                                  timeout=120)
            out, err, code = done.stdout, done.stderr, done.returncode
        if b"unshare failed" in err or b"unshare: " in err or b"unshare: " in out:
            print("no new mount namespace here: %s" % (err or out).decode("utf-8", "replace").strip())
            return 1 if os.environ.get("CI") == "true" else SKIPPED
        if code != 0 or out != run.stdout or err != run.stderr:
            print("FAIL %s: wrote %r to standard output and %r to standard error, exit code %d;"
                  " expected %r and %r, exit code 0" % (run.name, out, err, code, run.stdout,
                                                        run.stderr))
            failed += 1
        else:
            print("%s: ok" % run.name)
    print("in an empty root holding %s, as %s" % (held, " ".join(shlex.quote(w) for w in command)))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=("needs-nothing", "empty-root"))
    parser.add_argument("--binary", required=True)
    parser.add_argument("--emulator", default="")
    options = parser.parse_args()
    if options.check == "needs-nothing":
        return needs_nothing(options.binary)
    return empty_root(options.binary, shlex.split(options.emulator))


if __name__ == "__main__":
    sys.exit(main())
