#!/usr/bin/env python3
"""How this machine starts an i386 Linux program, decided in one place for every build and script
that runs one (the i386 preset's tests, the Debian i386 package's tests, CI's run of its program,
Debian's i386 DOSBox): natively where the kernel runs a tiny static i386 program, else under
qemu-i386 with the i386 root (the folder whose lib/ holds the program's loader and libraries).

TARVEX_I386_VIA_QEMU=1 in the environment takes qemu on a machine that could run them natively,
so that the way of a kernel without 32-bit support can be tried there.

usage: i386_launcher.py [--root ROOT] [--program PROGRAM] [--why | --cmake]
  Prints the words that go before an i386 program (none where it runs natively), shell-quoted;
  with --program, none where PROGRAM is no i386 program; with --why, the way and why on a line;
  with --cmake, the words as a CMake list on one line and the way and why on the next.
  Exits 1, saying what to install, where the kernel runs no i386 program and qemu-i386 is missing.
"""
import argparse
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

FORCE_VARIABLE = "TARVEX_I386_VIA_QEMU"
QEMU = "qemu-i386"

# Where the tiny program is loaded, and the exit code by which it shows that its own code ran
# (not a stand-in of the kernel's that exits 0).
LOAD_ADDRESS = 0x08048000
OWN_EXIT_CODE = 42
ELF_HEADER_SIZE = 52
PROGRAM_HEADER_SIZE = 32
# mov eax, 1 (exit); mov ebx, 42; int 0x80
EXIT_CODE_BYTES = bytes([0xB8, 1, 0, 0, 0, 0xBB, OWN_EXIT_CODE, 0, 0, 0, 0xCD, 0x80])

ELF_MAGIC = b"\x7fELF"
ELFCLASS32, ELFDATA2LSB, EV_CURRENT = 1, 1, 1
ET_EXEC, EM_386, PT_LOAD, PF_READ_EXECUTE = 2, 3, 1, 5


def tiny_static_program() -> bytes:
    """A static i386 ELF program of one loaded segment that exits with OWN_EXIT_CODE."""
    size = ELF_HEADER_SIZE + PROGRAM_HEADER_SIZE + len(EXIT_CODE_BYTES)
    identity = ELF_MAGIC + bytes([ELFCLASS32, ELFDATA2LSB, EV_CURRENT]) + bytes(9)
    header = struct.pack("<16sHHIIIIIHHHHHH", identity, ET_EXEC, EM_386, EV_CURRENT,
                         LOAD_ADDRESS + ELF_HEADER_SIZE + PROGRAM_HEADER_SIZE,
                         ELF_HEADER_SIZE, 0, 0, ELF_HEADER_SIZE, PROGRAM_HEADER_SIZE, 1, 0, 0, 0)
    segment = struct.pack("<IIIIIIII", PT_LOAD, 0, LOAD_ADDRESS, LOAD_ADDRESS, size, size,
                          PF_READ_EXECUTE, 0x1000)
    return header + segment + EXIT_CODE_BYTES


def is_i386_program(path: str) -> bool:
    """Whether the file is a 32-bit little-endian ELF program for the 386."""
    try:
        with open(path, "rb") as program:
            head = program.read(20)
    except OSError:
        return False
    return (len(head) == 20 and head[:4] == ELF_MAGIC and head[4] == ELFCLASS32
            and struct.unpack_from("<H", head, 18)[0] == EM_386)


def kernel_runs_i386():
    """(True, None) where the tiny static program runs natively, else (False, what happened)."""
    with tempfile.TemporaryDirectory(prefix="tarvex-i386-") as folder:
        path = os.path.join(folder, "exit42")
        with open(path, "wb") as program:
            program.write(tiny_static_program())
        os.chmod(path, 0o755)
        try:
            code = subprocess.run([path], stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=60).returncode
        except OSError as error:
            return False, error.strerror
    if code == OWN_EXIT_CODE:
        return True, None
    return False, "exit code %d instead of %d" % (code, OWN_EXIT_CODE)


def forced() -> bool:
    return os.environ.get(FORCE_VARIABLE, "") not in ("", "0")


def launcher(root: str = "/"):
    """(the words before an i386 program, why that way); the words are empty for the native way.
    Raises SystemExit, saying what to install, where neither way is open."""
    if forced():
        reason = "%s=%s forces it" % (FORCE_VARIABLE, os.environ[FORCE_VARIABLE])
    else:
        runs, failure = kernel_runs_i386()
        if runs:
            return [], "natively (the kernel runs i386 programs)"
        reason = "the kernel runs no i386 program; a static one gave: %s" % failure
    if shutil.which(QEMU) is None:
        raise SystemExit("i386 programs need %s here (%s), which is not installed: "
                         "apt-get install qemu-user" % (QEMU, reason))
    return [QEMU, "-L", root], "under %s -L %s (%s)" % (QEMU, root, reason)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default="/")
    parser.add_argument("--program", default="")
    parser.add_argument("--why", action="store_true")
    parser.add_argument("--cmake", action="store_true")
    options = parser.parse_args()
    if options.program and not is_i386_program(options.program):
        words, why = [], "natively (%s is no i386 program)" % options.program
    else:
        words, why = launcher(options.root)
    if options.cmake:
        print(";".join(words) + "\n" + why)
    else:
        print(why if options.why else shlex.join(words))
    return 0


if __name__ == "__main__":
    sys.exit(main())
