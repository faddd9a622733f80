#!/usr/bin/env python3
"""Checks what a static build promises: the program needs no shared library, and runs where there
is nothing else.

usage: check_static.py needs-nothing --binary PATH
       check_static.py empty-root --binary PATH [--emulator CMD]

needs-nothing reads the program's headers (readelf, which reads every architecture): no program
interpreter (INTERP) and no shared library (NEEDED).

empty-root runs "tarvex 3 + 4" in a new mount namespace whose root is an empty tmpfs holding the
program alone, and compares its bytes and exit code. With an emulator (qemu-user, itself a
dynamic program of the host) the emulator and the host's libraries it loads go into the root
too, under their own paths: nothing of the target's architecture but the program. A machine that
refuses a new mount namespace skips the check (exit 77), except under CI=true, where it fails.
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test

SUM_STDERR = b"\t7.00\r\n\t"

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
    run = subprocess.run(unshare + ["sh", "-c", INSIDE, "sh", root] + files + ["--"] + command
                         + ["3", "+", "4"], stdin=subprocess.DEVNULL, capture_output=True,
                         timeout=120)
    shown = " ".join(shlex.quote(word) for word in command)
    if b"unshare failed" in run.stderr or b"unshare: " in run.stderr:
        print("no new mount namespace here: %s" % run.stderr.decode("utf-8", "replace").strip())
        return 1 if os.environ.get("CI") == "true" else SKIPPED
    if run.returncode != 0 or run.stdout != b"" or run.stderr != SUM_STDERR:
        print("in an empty root, %s 3 + 4 wrote %r to standard output and %r to standard error, "
              "exit code %d" % (shown, run.stdout, run.stderr, run.returncode))
        return 1
    held = "the program" if not emulator else "the program, %s and its %d host libraries" % (
        os.path.basename(emulator[0]), len(files) - 2)
    print("in an empty root holding %s: %s 3 + 4 wrote %r, exit code 0" % (held, shown, run.stderr))
    return 0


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
