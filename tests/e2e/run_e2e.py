#!/usr/bin/env python3
"""Runs the end-to-end table: each case starts the built program with an argument vector and
compares standard output and standard error byte for byte, and the exit code.

usage: run_e2e.py --binary PATH --exec-without-arguments PATH [-k SUBSTRING] [--emulator CMD]
                  [--valgrind] [--jobs N]

With --valgrind a sample of the table runs under valgrind's memcheck, and a case fails also when
memcheck reports anything (the lottery block may stay reachable: that is no error).
"""
import argparse
import concurrent.futures
import importlib.util
import os
import re
import shlex
import pty
import select
import subprocess
import sys
import tempfile
import tty
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from table import Case  # noqa: E402


def load_cases():
    cases = []
    for path in sorted(HERE.glob("cases_*.py")):
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        cases.extend(module.CASES)
    return cases


def as_bytes(argument) -> bytes:
    return argument if isinstance(argument, bytes) else argument.encode("utf-8")


def valgrind_command(log_fd):
    # The report goes to a descriptor opened here: a log file that valgrind opened itself could
    # take the number of a standard stream that a case closes.
    return ["valgrind", "-q", "--error-exitcode=1", "--leak-check=full",
            "--errors-for-leak-kinds=definite,indirect,possible", "--log-fd=%d" % log_fd]


def uses_power_function(c: Case) -> bool:
    """valgrind computes long double with the 53 bits of a double, so the power function's
    results and faults differ under it; such runs are checked for memory errors only."""
    return len(c.args) >= 2 and as_bytes(c.args[1]) in (b"**", b"::")


def in_valgrind_sample(c: Case) -> bool:
    """valgrind starts the program itself, so no case with an argument 0 of its own or with an
    empty vector; of the tables over every byte, one byte in sixteen."""
    if c.no_arguments or c.argv0 is not None:
        return False
    byte = re.search(r"byte 0x([0-9A-F]{2})$", c.name)
    return byte is None or int(byte.group(1), 16) % 16 == 1


def run_case(c: Case, options, valgrind_log=None):
    """Returns (stdout, stderr, exit code) of one run; valgrind_log, a descriptor, runs it under
    valgrind, which writes its report there."""
    binary = options.binary
    emulator = shlex.split(options.emulator) if options.emulator else []
    if valgrind_log is not None:
        emulator = valgrind_command(valgrind_log) + emulator
    kept = (valgrind_log,) if valgrind_log is not None else ()
    env = dict(os.environ, TZ="UTC")
    # For a build with AddressSanitizer under faketime's preloaded library: the runtime need
    # not come first among the libraries, and the allocator must not read the monotonic clock,
    # which faketime answers before it has set itself up (a hang with clang's runtime).
    env["ASAN_OPTIONS"] = ":".join(filter(None, [
        os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
        "allocator_release_to_os_interval_ms=-1"]))
    if c.no_arguments:
        command = [options.exec_without_arguments, binary]
        executable = None
    elif c.clock is None and valgrind_log is not None:
        command = emulator + [binary] + [as_bytes(a) for a in c.args]
        executable = None
    elif c.clock is None:
        command = [c.argv0 if c.argv0 is not None else as_bytes(binary)] + [as_bytes(a) for a in c.args]
        executable = binary
    else:
        command = ["faketime", "-f", c.clock] + emulator + [binary] + [as_bytes(a) for a in c.args]
        executable = None
    if c.clock is not None and c.no_arguments:
        command = ["faketime", "-f", c.clock] + command

    if c.stdout_to in ("terminal", "together"):
        return run_on_one_device(c, command, executable, env, kept)

    streams = {}
    to_close = []
    for name, mode in (("stdout", c.stdout_to), ("stderr", c.stderr_to)):
        if mode == "pipe":
            streams[name] = subprocess.PIPE
        elif mode == "full":
            handle = open("/dev/full", "wb")
            to_close.append(handle)
            streams[name] = handle
        elif mode in ("closed", "broken"):
            streams[name] = None  # arranged below
        else:
            raise ValueError("unknown stream mode " + mode)

    def prepare():
        # In the child before exec: close or break the streams the case asks for.
        for fd, mode in ((1, c.stdout_to), (2, c.stderr_to)):
            if mode == "closed":
                os.close(fd)
            elif mode == "broken":
                reader, writer = os.pipe()
                os.close(reader)
                os.dup2(writer, fd)
                os.close(writer)

    process = subprocess.Popen(command, executable=executable, env=env,
                               stdin=subprocess.DEVNULL,
                               stdout=streams["stdout"], stderr=streams["stderr"],
                               preexec_fn=prepare, pass_fds=kept)
    out, err = process.communicate(timeout=60)
    for handle in to_close:
        handle.close()
    return out or b"", err or b"", process.returncode


def run_on_one_device(c: Case, command, executable, env, kept=()):
    """Both streams on one terminal (raw, so the terminal adds no CR) or one pipe; the bytes in
    the order they arrived come back as standard output."""
    if c.stdout_to == "terminal":
        reader, writer = pty.openpty()
        tty.setraw(writer)
    else:
        reader, writer = os.pipe()
    process = subprocess.Popen(command, executable=executable, env=env, stdin=subprocess.DEVNULL,
                               stdout=writer, stderr=writer, pass_fds=kept)
    os.close(writer)
    received = b""
    while True:
        ready, _, _ = select.select([reader], [], [], 60)
        if not ready:
            break
        try:
            chunk = os.read(reader, 65536)
        except OSError:  # a terminal whose last writer has gone
            break
        if not chunk:
            break
        received += chunk
    os.close(reader)
    return received, b"", process.wait(timeout=60)


def show(data: bytes) -> str:
    text = repr(data)
    return text if len(text) <= 400 else text[:200] + " ... " + text[-200:]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--exec-without-arguments", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("-k", dest="filter", default="")
    parser.add_argument("--valgrind", action="store_true")
    parser.add_argument("--jobs", type=int, default=1)
    options = parser.parse_args()

    cases = [c for c in load_cases() if options.filter in c.name]
    if options.valgrind:
        cases = [c for c in cases if in_valgrind_sample(c)]

    def check(c):
        """The problems of one case, empty when it passed."""
        log = tempfile.TemporaryFile() if options.valgrind else None
        try:
            out, err, code = run_case(c, options, log.fileno() if log else None)
            report = b""
            if log:
                log.seek(0)
                report = log.read()
        finally:
            if log:
                log.close()
        if report or (options.valgrind and uses_power_function(c)):
            return ["valgrind:\n" + report.decode("utf-8", "replace")] if report else []
        problems = []
        if c.stdout_to == "pipe" and out != c.stdout:
            problems.append("stdout\n    expected %s\n    got      %s" % (show(c.stdout), show(out)))
        if c.stderr_to == "pipe" and c.stdout_to not in ("terminal", "together") and err != c.stderr:
            problems.append("stderr\n    expected %s\n    got      %s" % (show(c.stderr), show(err)))
        if code != c.code:
            problems.append("exit code: expected %d, got %d" % (c.code, code))
        return problems

    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for c, problems in zip(cases, pool.map(check, cases)):
            if problems:
                failed += 1
                arguments = [show(as_bytes(a)) for a in c.args]
                print("FAIL %s [%s]\n  %s" % (c.name, ", ".join(arguments), "\n  ".join(problems)))
            else:
                passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
