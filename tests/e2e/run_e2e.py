#!/usr/bin/env python3
"""Runs the end-to-end table: each case starts the built program with an argument vector and
compares standard output and standard error byte for byte, and the exit code.

usage: run_e2e.py --binary PATH [--exec-without-arguments PATH] [--c-library-probe PATH]
                  [-k SUBSTRING] [--emulator CMD] [--clock-emulator CMD]
                  [--argument-zero-launcher PATH] [--valgrind] [--jobs N] [--slice I/K]
                  [--real-clock]

It runs up to N programs at once: by default as many as CTEST_PARALLEL_LEVEL says, or else as
many as there are processors that it may use. --slice I/K runs only the I-th of K slices of the
table (every K-th case), so that ctest can run the slices as tests of their own, as many at once
as its job count allows.

With an emulator the program runs through it: qemu-user (argument 0 through its -0 option) or
wine (argument 0 through the launcher, a Windows program). A case's clock is frozen by libfaketime,
preloaded into the program (natively, or into the guest of qemu) unless the target names a clock
emulator: a qemu into which the host's libfaketime is preloaded, so that every clock reading of
its guest is the frozen one (for a target without a clock library of its own, or one whose
library does not see its program's clock calls). Where that qemu is not the program's own
emulator, only the cases that name a clock of their own run under it; the others run as the
target runs them, on the real clock. Under wine the clock cannot be frozen (wine waits on it), nor
with --real-clock (where the clock library cannot reach the program's clock calls and no clock
emulator is at hand, as in a native Debian build on i386), so the run leaves out the cases that
name a clock of their own. A run on the real clock may write a
running-time line before its closing line, which is accepted. wine draws its console on a
terminal instead of passing the bytes, so the terminal cases are left out there too. A case that
needs an empty argument vector runs only where the helper that makes one can start the program.
A run sees only the locale variables that its case names (under wine the runner's own, by which
wine reads the command line), and any run on the real clock may write a running-time line. A
case that needs a character set or a locale of the C library (a terminal in ISO-8859-15, or in
de_DE, whose data says ISO-8859-1) runs only where the target's library has it, which the probe
built for the target tells (under the target's emulator); elsewhere it is skipped, saying what
is missing. A case that expects the library to refuse a locale (musl takes every name, as UTF-8)
is skipped likewise where the library takes it.

With --valgrind a sample of the table runs under valgrind's memcheck, and a case fails also when
memcheck reports anything (the lottery block may stay reachable: that is no error).

A run that writes into a full pipe must sleep while it waits for its reader: outside valgrind, a
case with a full pipe fails also when the run's processor time reaches a quarter of the reader's
pause (FULL_PIPE_CPU_SHARE), which a program that polls the pipe in a loop spends many times over.
"""
import argparse
import calendar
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
import threading
import time
import tty
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from clock_library import FAKETIME_LIBRARY, asan_options_under_clock_library  # noqa: E402
from table import DEFAULT_EPOCH, Case, frozen, stepping  # noqa: E402

# The longest command line that Windows passes to a program, in characters.
WINDOWS_COMMAND_LINE_LIMIT = 32767

# An argument 0 that reaches a Windows program as it stands: printable, no blank, no quote.
WINDOWS_WHOLE_ARGUMENT = re.compile(rb'[!#-~]*')

# The locale variables: a run gets only those its case names, since a terminal's bytes depend on
# them (except under wine, which reads the command line by them).
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")

# Modes whose bytes come back to be compared, one stream each.
READ_BACK = ("pipe", "file", "nonblocking", "nonblocking full")

# How long the reader of a full non-blocking pipe waits before it drains the pipe: long enough
# for the program to find the pipe full, and to spend about as much processor time where it polls
# the pipe instead of sleeping.
DRAIN_DELAY = 1.0

# The processor time a run into a full pipe may take, as a share of the reader's pause: a run that
# sleeps in its wait takes far less, under qemu or wine too (their start-up included).
FULL_PIPE_CPU_SHARE = 0.25

# The running-time line that a run on the real clock may write before its closing line.
RUNNING_TIME_LINE = re.compile(rb"\t\t\t Zeit: -?[0-9]+ Sek\.\r\n(?=\r\n\t$)")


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


def emulator_kind(emulator):
    """"qemu", "wine" or "" (the program runs natively)."""
    for word in emulator:
        name = os.path.basename(word)
        if name.startswith("qemu-"):
            return "qemu"
        if name.startswith("wine"):
            return "wine"
    return ""


def clock_frozen_here(options) -> bool:
    """Whether a case's clock can be frozen: not under wine (it waits on the clock), and not where
    the clock library cannot reach the program's clock calls (--real-clock: on a 32-bit build
    with 64-bit time, Debian's libfaketime of i386 does not see them)."""
    return not options.real_clock and emulator_kind(options.emulator_words) != "wine"


def clock_route(c: Case, options):
    """How the case's clock is set: "program" (libfaketime preloaded into the program),
    "emulator" (the program runs under the clock emulator, libfaketime preloaded into it), or
    None (the real clock)."""
    if c.clock is None or not clock_frozen_here(options):
        return None
    if not options.clock_emulator_words:
        return "program"
    if options.clock_emulator_words == options.emulator_words or c.clock != frozen():
        return "emulator"
    return None


# qemu reads the clock itself before its guest starts, and each of those readings moves a stepping
# clock on by a step. Its own log of the guest's calls (-strace) shows where the guest's first
# reading lands (clock_gettime, or ppc64el's time call), and a stepping case then starts that many
# steps earlier.
GUEST_CLOCK_READING = re.compile(
    rb"(?:clock_gettime(?:64)?\([^)]*\) = 0 \(\{tv_sec = |\btime\([^)]*\) = )(-?[0-9]+)")
STEPPING_CLOCK = re.compile(r"@(.+) i(-?[0-9]+)\.0")


def readings_before_guest(options) -> int:
    """How many readings of the clock the clock emulator takes before its guest's first."""
    env = dict(os.environ, TZ="UTC", FAKETIME=stepping(1, DEFAULT_EPOCH),
               LD_PRELOAD=FAKETIME_LIBRARY)
    run = subprocess.run(options.clock_emulator_words + ["-U", "LD_PRELOAD", "-strace",
                                                         options.binary, "3", "x", "4"],
                         env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    first = GUEST_CLOCK_READING.search(run.stderr)
    if first is None:
        sys.exit("the clock emulator's log shows no reading of the clock (exit code %d):\n%s"
                 % (run.returncode, run.stderr.decode("utf-8", "replace")))
    return int(first.group(1)) - DEFAULT_EPOCH


def clock_of(c: Case, options) -> str:
    """The case's faketime spec as this run sets it."""
    stepped = STEPPING_CLOCK.fullmatch(c.clock)
    if stepped is None or clock_route(c, options) != "emulator":
        return c.clock
    start = calendar.timegm(time.strptime(stepped.group(1), "%Y-%m-%d %H:%M:%S"))
    step = int(stepped.group(2))
    return stepping(step, start - options.readings_before_guest * step)


def on_real_clock(c: Case, options) -> bool:
    """A case on the real clock (one without a clock, every case under wine, one whose frozen
    clock this target gives only under its clock emulator): its program may see a second pass."""
    return clock_route(c, options) is None


def windows_path(path):
    """A path of the host as wine names it: on its drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def skip_reason(c: Case, options):
    """Why this platform cannot run the case, or None."""
    kind = emulator_kind(options.emulator_words)
    if c.no_arguments and (kind or not options.exec_without_arguments):
        return "no helper here starts the program with an empty argument vector"
    if not clock_frozen_here(options) and c.clock is not None and c.clock != frozen():
        return "needs a clock of its own, which cannot be frozen %s" % (
            "under wine" if kind == "wine" else "for this program (--real-clock)")
    if kind == "wine" and c.stdout_to in ("terminal", "lone terminal"):
        return "wine draws its console on the terminal (escape sequences, UTF-8), not the bytes"
    if kind == "wine" and c.file_size_limit is not None:
        return "Windows has no file-size limit (and wine itself writes files)"
    if kind == "wine" and c.stdout_to == "closed" and c.stderr_to == "closed":
        return "wine does not pass on the exit code of a program whose two outputs are closed"
    words = c.args + ([c.argv0] if c.argv0 is not None else [])
    if kind == "wine" and sum(len(as_bytes(a)) + 1 for a in words) > WINDOWS_COMMAND_LINE_LIMIT:
        return "Windows passes a command line of at most 32,767 characters"
    if kind == "wine" and c.argv0 is not None and not WINDOWS_WHOLE_ARGUMENT.fullmatch(c.argv0):
        return "Windows splits the command line itself: this argument 0 does not arrive whole"
    for need in c.c_library:
        lacking = c_library_lacks(need, options)
        if lacking:
            return lacking
    return None


def shown_name(name) -> str:
    return name if isinstance(name, str) else repr(name)


def c_library_lacks(need, options):
    """What the target's C library lacks of one need of a case, or None: ("charset", NAME),
    ("locale", NAME, CHARSET) or ("no locale", NAME). Asked once for each need."""
    if need in options.c_library_answers:
        return options.c_library_answers[need]
    if not options.c_library_probe:
        answer = "no probe of the C library here"
    else:
        question = "charset" if need[0] == "charset" else "locale"
        probe = subprocess.run(options.emulator_words + [options.c_library_probe, question, need[1]],
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        said = probe.stdout.decode("ascii", "replace").strip()
        if need[0] == "charset":
            answer = None if probe.returncode == 0 else (
                "the C library here has no conversion into %s" % need[1])
        elif need[0] == "no locale":
            answer = None if probe.returncode != 0 else (
                "the C library here takes the locale %s, as %s" % (shown_name(need[1]), said))
        elif probe.returncode != 0:
            answer = ("the C library here has no locale %s (localedef -i %s -f %s %s makes it)"
                      % (need[1], need[1], need[2], need[1]))
        else:
            answer = None if said == need[2] else (
                "the locale %s here is %s, not %s" % (need[1], said, need[2]))
    options.c_library_answers[need] = answer
    return answer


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
    if c.file_size_limit is not None:  # valgrind's own files would be held to the limit
        return False
    byte = re.search(r"byte 0x([0-9A-F]{2})$", c.name)
    return byte is None or int(byte.group(1), 16) % 16 == 1


def command_of(c: Case, options, valgrind_log=None):
    """The command line that starts the case, with the executable to start if it differs from
    the command's first word."""
    binary = options.binary
    emulator = options.emulator_words
    kind = emulator_kind(emulator)
    arguments = [as_bytes(a) for a in c.args]
    route = clock_route(c, options)
    if c.no_arguments:
        return [options.exec_without_arguments, binary], None
    if route == "emulator":
        emulator = options.clock_emulator_words
        kind = "qemu"
    if kind == "qemu":
        if route == "emulator":
            # The clock library sits in qemu's own environment: the guest is not to load it.
            preload = ["-U", "LD_PRELOAD"]
        elif route == "program":
            # The clock library of the guest's own architecture, preloaded into the guest.
            preload = ["-E", "LD_PRELOAD=" + FAKETIME_LIBRARY]
        else:
            preload = []
        argument_zero = ["-0", c.argv0] if c.argv0 is not None else []
        return emulator + preload + argument_zero + [binary] + arguments, None
    if kind == "wine":
        if c.argv0 is not None:
            return emulator + [options.argument_zero_launcher, windows_path(binary),
                               c.argv0] + arguments, None
        return emulator + [binary] + arguments, None
    if valgrind_log is not None:
        return valgrind_command(valgrind_log) + [binary] + arguments, None
    if c.argv0 is not None:
        return [c.argv0] + arguments, binary
    return [as_bytes(binary)] + arguments, binary


# libfaketime keeps the state of a stepping clock in shared memory named after the process that
# made it. A process that replaces itself by exec leaves it behind, and a later process that
# inherits the number would read a stale clock from it.
SHARED_CLOCK_FILES = ("/dev/shm/faketime_shm_%d", "/dev/shm/sem.faketime_sem_%d")


def remove_shared_clock(pid: int):
    for pattern in SHARED_CLOCK_FILES:
        try:
            os.unlink(pattern % pid)
        except FileNotFoundError:
            pass


def remove_stale_shared_clocks():
    """Removes what processes that no longer run left behind."""
    try:
        names = os.listdir("/dev/shm")
    except FileNotFoundError:
        return
    for name in names:
        match = re.fullmatch(r"(?:faketime_shm_|sem\.faketime_sem_)([0-9]+)", name)
        if match and not os.path.exists("/proc/" + match.group(1)):
            remove_shared_clock(int(match.group(1)))


def run_case(c: Case, options, valgrind_log=None):
    """Returns (stdout, stderr, exit code, processor seconds or None) of one run; valgrind_log, a
    descriptor, runs it under valgrind, which writes its report there. The processor time is
    measured for a run into a full pipe."""
    out, err, code, pid, cpu = start_case(c, options, valgrind_log)
    remove_shared_clock(pid)
    return out, err, code, cpu


def into_full_pipe(c: Case) -> bool:
    return "nonblocking full" in (c.stdout_to, c.stderr_to)


def wait_counting_cpu(process, timeout: float):
    """Reads the one pipe of the process (if any) to its end and reaps the process itself, with
    its processor time (user and system) in seconds: (pipe's bytes, that time)."""
    pipes = [pipe for pipe in (process.stdout, process.stderr) if pipe is not None]
    assert len(pipes) <= 1, "one pipe at most: read whole before the other, two could block"
    data = pipes[0].read() if pipes else b""
    deadline = time.monotonic() + timeout
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid != 0:
            break
        if time.monotonic() > deadline:
            process.kill()
        time.sleep(0.005)
    process.returncode = os.waitstatus_to_exitcode(status)
    return data, usage.ru_utime + usage.ru_stime


def start_reader(reader: int, delay: float, skipped: int):
    """Reads a pipe to its end in a thread of its own, after a pause; returns the thread and a
    list that receives the bytes after the first `skipped`."""
    received = []

    def read():
        time.sleep(delay)
        chunks = []
        while True:
            chunk = os.read(reader, 65536)
            if not chunk:
                break
            chunks.append(chunk)
        os.close(reader)
        received.append(b"".join(chunks)[skipped:])

    thread = threading.Thread(target=read)
    thread.start()
    return thread, received


def nonblocking_pipe(full: bool):
    """A pipe whose writing end has O_NONBLOCK, filled up if `full`: (reader, writer, bytes in
    it)."""
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    filled = 0
    while full:
        try:
            filled += os.write(writer, b"\xFF" * 65536)
        except BlockingIOError:
            break
    return reader, writer, filled


def start_case(c: Case, options, valgrind_log=None):
    env = dict(os.environ, TZ="UTC")
    # A run under faketime (as reprotest builds) hands down its clock library and its settings,
    # its shared clock among them, which would step with every process below it: a case sets
    # its own clock or none.
    for name in [name for name in env if name.startswith("FAKETIME")]:
        del env[name]
    inherited = [library for library in re.split(r"[ :]+", env.pop("LD_PRELOAD", ""))
                 if library and "libfaketime" not in library]
    if inherited:
        env["LD_PRELOAD"] = " ".join(inherited)
    kind = emulator_kind(options.emulator_words)
    # wine reads the command line's bytes by the locale, so it keeps the runner's own.
    if kind != "wine":
        for name in LOCALE_VARIABLES:
            env.pop(name, None)
    env.update(c.environment)
    env["ASAN_OPTIONS"] = asan_options_under_clock_library()
    kept = (valgrind_log,) if valgrind_log is not None else ()
    route = clock_route(c, options)
    if route is not None:
        env["FAKETIME"] = clock_of(c, options)
        # Into the process that starts: the program itself or the clock emulator (a guest of
        # qemu takes it through qemu's -E instead).
        if route == "emulator" or kind != "qemu":
            env["LD_PRELOAD"] = FAKETIME_LIBRARY
    command, executable = command_of(c, options, valgrind_log)

    if c.stdout_to in ("terminal", "together", "lone terminal"):
        return run_on_one_device(c, command, executable, env, kept)

    streams = {}
    to_close = []
    closed = []
    files = {}
    readers = {}
    for name, fd, mode in (("stdout", 1, c.stdout_to), ("stderr", 2, c.stderr_to)):
        if mode == "pipe":
            streams[name] = subprocess.PIPE
        elif mode == "full":
            handle = open("/dev/full", "wb")
            to_close.append(handle)
            streams[name] = handle
        elif mode == "broken":
            reader, writer = os.pipe()
            os.close(reader)
            to_close.append(os.fdopen(writer, "wb"))
            streams[name] = writer
        elif mode == "closed":
            closed.append(fd)
            streams[name] = None
        elif mode == "file":
            files[name] = tempfile.TemporaryFile()
            streams[name] = files[name]
        elif mode in ("nonblocking", "nonblocking full"):
            full = mode == "nonblocking full"
            reader, writer, filled = nonblocking_pipe(full)
            readers[name] = start_reader(reader, DRAIN_DELAY if full else 0, filled)
            to_close.append(os.fdopen(writer, "wb"))
            streams[name] = writer
        else:
            raise ValueError("unknown stream mode " + mode)

    if closed or c.file_size_limit is not None:
        # A shell closes the descriptors or sets the limit and then becomes the program: no code
        # runs in the forked child of this (threaded) runner.
        # Argument 0 as the command's first word (bash's exec -a), the program as the second.
        argument_zero = command[0]
        if executable is not None:
            command = [executable] + command[1:]
            executable = None
        # The clock library goes to the program alone: preloaded into the shell too, it would
        # share its clock with the program, which a program of another width cannot read.
        preload = env.pop("LD_PRELOAD", "")
        limit = ""
        if c.file_size_limit is not None:
            assert c.file_size_limit % 1024 == 0, "bash's ulimit -f counts blocks of 1024 bytes"
            limit = "ulimit -f %d; " % (c.file_size_limit // 1024)
        script = (limit + 'if [ -n "$1" ]; then export LD_PRELOAD="$1"; fi; name="$2"; shift 2; '
                  'exec -a "$name" "$@" ' + " ".join("%d>&-" % fd for fd in closed))
        command = ["bash", "-c", script, "bash", preload, argument_zero] + command

    process = subprocess.Popen(command, executable=executable, env=env,
                               stdin=subprocess.DEVNULL,
                               stdout=streams["stdout"], stderr=streams["stderr"],
                               pass_fds=kept)
    for handle in to_close:
        handle.close()
    cpu = None
    if into_full_pipe(c) and valgrind_log is None:
        data, cpu = wait_counting_cpu(process, timeout=120)
        out, err = (data, None) if process.stdout is not None else (None, data)
    else:
        out, err = process.communicate(timeout=120)
    received = {"stdout": out or b"", "stderr": err or b""}
    for name, handle in files.items():
        handle.seek(0)
        received[name] = handle.read()
        handle.close()
    for name, (thread, bytes_read) in readers.items():
        thread.join(timeout=120)
        received[name] = bytes_read[0] if bytes_read else b""
    return received["stdout"], received["stderr"], process.returncode, process.pid, cpu


def run_on_one_device(c: Case, command, executable, env, kept=()):
    """Both streams on one terminal (raw, so the terminal adds no CR) or one pipe; the bytes in
    the order they arrived come back as standard output. A lone terminal takes standard output
    alone; standard error goes to a pipe (small outputs only: it is read after the terminal)."""
    if c.stdout_to in ("terminal", "lone terminal"):
        reader, writer = pty.openpty()
        tty.setraw(writer)
    else:
        reader, writer = os.pipe()
    lone = c.stdout_to == "lone terminal"
    process = subprocess.Popen(command, executable=executable, env=env, stdin=subprocess.DEVNULL,
                               stdout=writer, stderr=subprocess.PIPE if lone else writer,
                               pass_fds=kept)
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
    err = process.stderr.read() if lone else b""
    if lone:
        process.stderr.close()
    return received, err, process.wait(timeout=60), process.pid, None


def show(data: bytes) -> str:
    text = repr(data)
    return text if len(text) <= 400 else text[:200] + " ... " + text[-200:]


# What wine, its server, its start program or the argument-0 launcher write when they could not
# start the program at all (seen under load: "ShellExecuteEx failed", "CreateProcess failed:
# 1359"), or what the host's dynamic loader writes when wine's own process fails in its exit
# (seen under load: "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion ...",
# after the program's right bytes; a Windows program has no ld.so): such a run is not the
# program's, so it is started again.
WINE_START_FAILURE = re.compile(
    rb"^(?:wine: |wineserver: |could not exec (?:wineserver|the wine loader))"
    rb"|wine client error|Protocol error|ShellExecuteEx failed|Application could not be started"
    rb"|CreateProcess failed|Inconsistency detected by ld\.so", re.MULTILINE)
WINE_START_ATTEMPTS = 3


def wine_failed_to_start(c: Case, out: bytes, err: bytes) -> bool:
    """wine's own failure text in the output, where the program's expected bytes have none:
    whatever tarvex itself writes is judged, never retried."""
    return any(WINE_START_FAILURE.search(got) and not WINE_START_FAILURE.search(expected)
               for got, expected in ((out, c.stdout), (err, c.stderr)))


def run_case_started(c: Case, options):
    """run_case, again where wine failed to start the program."""
    wine = emulator_kind(options.emulator_words) == "wine"
    for _ in range(WINE_START_ATTEMPTS):
        out, err, code, cpu = run_case(c, options)
        if not (wine and wine_failed_to_start(c, out, err)):
            break
    return out, err, code, cpu


def checked_run(c: Case, options):
    """The problems of one case, empty when it passed."""
    if not options.valgrind:
        return problems_of(c, options, *run_case_started(c, options))
    with tempfile.TemporaryFile() as log:
        out, err, code, _ = run_case(c, options, log.fileno())
        log.seek(0)
        report = log.read()
    if report:
        return ["valgrind:\n" + report.decode("utf-8", "replace")]
    if uses_power_function(c):
        return []
    return problems_of(c, options, out, err, code)


def problems_of(c: Case, options, out, err, code, cpu=None):
    if on_real_clock(c, options):
        # The real clock may pass a second during the run.
        err = RUNNING_TIME_LINE.sub(b"", err, count=1)
        if c.stdout_to in ("terminal", "together"):
            out = RUNNING_TIME_LINE.sub(b"", out, count=1)
    problems = []
    if c.stdout_to in READ_BACK + ("terminal", "together", "lone terminal") and out != c.stdout:
        problems.append("stdout\n    expected %s\n    got      %s" % (show(c.stdout), show(out)))
    if c.stderr_to in READ_BACK and c.stdout_to not in ("terminal", "together") and err != c.stderr:
        problems.append("stderr\n    expected %s\n    got      %s" % (show(c.stderr), show(err)))
    if code != c.code:
        problems.append("exit code: expected %d, got %d" % (c.code, code))
    if cpu is not None and cpu >= FULL_PIPE_CPU_SHARE * DRAIN_DELAY:
        problems.append("processor time into a full pipe: %.3f s while the reader paused %.1f s "
                        "(below %.3f s expected: does the run poll instead of sleep?)"
                        % (cpu, DRAIN_DELAY, FULL_PIPE_CPU_SHARE * DRAIN_DELAY))
    return problems


def slice_of(text: str):
    """"I/K" as (I, K), with 1 <= I <= K."""
    match = re.fullmatch(r"([0-9]+)/([0-9]+)", text)
    if match is None or not 1 <= int(match.group(1)) <= int(match.group(2)):
        raise argparse.ArgumentTypeError("a slice is I/K with 1 <= I <= K, not %r" % text)
    return int(match.group(1)), int(match.group(2))


# wine's server drops messages when many programs start at once.
WINE_JOBS = 4


def default_jobs(wine: bool) -> int:
    """The job count that ctest was given through its environment, else the processors that this
    process may use (taskset narrows them)."""
    level = os.environ.get("CTEST_PARALLEL_LEVEL", "")
    jobs = int(level) if level.isdigit() and int(level) > 0 else len(os.sched_getaffinity(0))
    return min(jobs, WINE_JOBS) if wine else jobs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--exec-without-arguments", default="")
    parser.add_argument("--c-library-probe", default="")
    parser.add_argument("--argument-zero-launcher", default="")
    parser.add_argument("--emulator", default="")
    parser.add_argument("--clock-emulator", default="")
    parser.add_argument("-k", dest="filter", default="")
    parser.add_argument("--valgrind", action="store_true")
    parser.add_argument("--real-clock", action="store_true")
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--slice", type=slice_of, default=(1, 1))
    options = parser.parse_args()
    options.emulator_words = shlex.split(options.emulator)
    options.clock_emulator_words = shlex.split(options.clock_emulator)
    options.readings_before_guest = readings_before_guest(options) if options.clock_emulator else 0
    options.c_library_answers = {}
    if options.jobs <= 0:
        options.jobs = default_jobs(emulator_kind(options.emulator_words) == "wine")

    remove_stale_shared_clocks()
    cases = [c for c in load_cases() if options.filter in c.name]
    if options.valgrind:
        cases = [c for c in cases if in_valgrind_sample(c)]
    index, count = options.slice
    cases = cases[index - 1::count]
    skipped = [(c, skip_reason(c, options)) for c in cases]
    to_run = [c for c, reason in skipped if reason is None]
    # The runs are independent processes: start them side by side, report them in table order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        results = list(pool.map(lambda c: checked_run(c, options), to_run))

    passed = failed = 0
    for c, problems in zip(to_run, results):
        if problems:
            failed += 1
            arguments = [show(as_bytes(a)) for a in c.args]
            print("FAIL %s [%s]\n  %s" % (c.name, ", ".join(arguments), "\n  ".join(problems)))
        else:
            passed += 1
    for c, reason in skipped:
        if reason is not None:
            print("skipped %s: %s" % (c.name, reason))
    print("%d passed, %d failed, %d skipped" % (passed, failed, len(cases) - len(to_run)))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
