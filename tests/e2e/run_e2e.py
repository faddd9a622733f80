#!/usr/bin/env python3
"""Runs the end-to-end table: each case starts the built program with an argument vector and
compares standard output and standard error byte for byte, and the exit code. README.md beside
this file says how it runs them (jobs, slices, emulators, clocks, valgrind, skipped cases); the
stream modes are in streams.py, the clock routes in clocks.py, the emulators in emulators.py.

usage: run_e2e.py --binary PATH [--exec-without-arguments PATH] [--c-library-probe PATH]
                  [-k SUBSTRING] [--emulator CMD] [--clock-emulator CMD]
                  [--argument-zero-launcher PATH] [--valgrind] [--jobs N] [--slice I/K]
                  [--real-clock] [--host-locales]
"""
import argparse
import concurrent.futures
import ctypes
import locale
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from clock_library import FAKETIME_LIBRARY, asan_options_under_clock_library  # noqa: E402
from clocks import (RUNNING_TIME_LINE, clock_frozen_here, clock_route, on_real_clock,  # noqa: E402
                    readings_before_guest, remove_shared_clock, remove_stale_shared_clocks,
                    set_clock, without_inherited_clock)
from emulators import (WINDOWS_COMMAND_LINE_LIMIT, WINDOWS_WHOLE_ARGUMENT, WINE_JOBS,  # noqa: E402
                       WINE_START_ATTEMPTS, emulator_kind, windows_path, wine_failed_to_start)
from streams import (DRAIN_DELAY, FULL_PIPE_CPU_SHARE, ONE_DEVICE, READ_BACK,  # noqa: E402
                     run_on_one_device, run_on_two_streams)
from table import Case, frozen, load_cases  # noqa: E402

# The locale variables: a run gets only those its case names, since a terminal's bytes depend on
# them (except under wine, which reads the command line by them).
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")


def as_bytes(argument) -> bytes:
    return argument if isinstance(argument, bytes) else argument.encode("utf-8")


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


def host_locale_charset(name):
    """(exit code, the character set) as the probe gives them, from the host's own C library:
    the set that the named locale's data names, exit code 1 where the host has no such locale."""
    c = ctypes.CDLL(None)
    c.newlocale.restype = ctypes.c_void_p
    c.newlocale.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p]
    c.nl_langinfo_l.restype = ctypes.c_char_p
    c.nl_langinfo_l.argtypes = [ctypes.c_int, ctypes.c_void_p]
    c.freelocale.argtypes = [ctypes.c_void_p]
    handle = c.newlocale(1 << locale.LC_CTYPE, as_bytes(name), None)
    if not handle:
        return 1, b""
    charset = c.nl_langinfo_l(locale.CODESET, handle)
    c.freelocale(handle)
    return 0, charset


def c_library_lacks(need, options):
    """What the target's C library lacks of one need of a case, or None: ("charset", NAME),
    ("locale", NAME, CHARSET), ("no locale", NAME), ("glyph", NAME, TEXT) or ("no glyph", NAME,
    TEXT). Asked once for each need. A program that
    reads the host's compiled locales itself (--host-locales: a static one against musl) has a
    locale where the host's C library has it."""
    if need in options.c_library_answers:
        return options.c_library_answers[need]
    if need[0] in ("locale", "no locale") and options.host_locales:
        code, charset = host_locale_charset(need[1])
        probe = subprocess.CompletedProcess([], code, charset, b"")
    elif not options.c_library_probe:
        probe = None
    else:
        if need[0] == "charset":
            question = ["charset", need[1]]
        elif need[0] in ("glyph", "no glyph"):
            question = ["convert", need[1], need[2]]
        else:
            question = ["locale", need[1]]
        probe = subprocess.run(options.emulator_words + [options.c_library_probe]
                               + [as_bytes(word) for word in question],
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if probe is None:
        answer = "no probe of the C library here"
    else:
        said = probe.stdout.decode("ascii", "replace").strip()
        if need[0] == "charset":
            answer = None if probe.returncode == 0 else (
                "the C library here has no conversion into %s" % need[1])
        elif need[0] == "glyph":
            answer = None if probe.returncode == 0 else (
                "the C library here does not convert %s into %s" % (need[2], need[1]))
        elif need[0] == "no glyph":
            answer = None if probe.returncode != 0 else (
                "the C library here converts %s into %s" % (need[2], need[1]))
        elif need[0] == "no locale":
            answer = None if probe.returncode != 0 else (
                "the C library here takes the locale %s, as %s" % (shown_name(need[1]), said))
        elif probe.returncode != 0:
            # localedef reads the locale's source without its code set: ja_JP for ja_JP.eucjp.
            source = re.sub(r"\.[^@]*", "", need[1])
            answer = ("the C library here has no locale %s (localedef -i %s -f %s %s makes it)"
                      % (need[1], source, need[2], need[1]))
        else:
            answer = None if said == need[2] else (
                "the locale %s here is %s, not %s" % (need[1], said, need[2]))
    options.c_library_answers[need] = answer
    return answer


def valgrind_command(log_fd):
    # The report goes to a descriptor opened here: a log file that valgrind opened itself could
    # take the number of a standard stream that a case closes. Without the inlined frames'
    # names a report's stack shows fewer lines, and each start reads a sixth less.
    return ["valgrind", "-q", "--error-exitcode=1", "--leak-check=full", "--read-inline-info=no",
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


def qemu_command(c: Case, emulator, route, binary, arguments):
    """The command line that starts the case under qemu, on the clock route's terms."""
    if route == "emulator":
        # The clock library sits in qemu's own environment: the guest is not to load it.
        preload = ["-U", "LD_PRELOAD"]
    elif route == "program":
        # The clock library of the guest's own architecture, preloaded into the guest.
        preload = ["-E", "LD_PRELOAD=" + FAKETIME_LIBRARY]
    else:
        preload = []
    argument_zero = ["-0", c.argv0] if c.argv0 is not None else []
    return emulator + preload + argument_zero + [binary] + arguments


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
        return qemu_command(c, emulator, route, binary, arguments), None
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


def environment_of(c: Case, options) -> dict:
    """The environment of the process that starts the case: the runner's own without an inherited
    clock, the case's locale variables alone, the sanitizers' options, the case's clock."""
    env = dict(os.environ, TZ="UTC")
    without_inherited_clock(env)
    # wine reads the command line's bytes by the locale, so it keeps the runner's own.
    if emulator_kind(options.emulator_words) != "wine":
        for name in LOCALE_VARIABLES:
            env.pop(name, None)
    env.update(c.environment)
    env["ASAN_OPTIONS"] = asan_options_under_clock_library()
    set_clock(env, c, options)
    return env


def start_case(c: Case, options, valgrind_log=None):
    """(stdout, stderr, exit code, pid, processor seconds or None) of one run."""
    env = environment_of(c, options)
    kept = (valgrind_log,) if valgrind_log is not None else ()
    command, executable = command_of(c, options, valgrind_log)
    if c.stdout_to in ONE_DEVICE:
        return run_on_one_device(c, command, executable, env, kept)
    return run_on_two_streams(c, command, executable, env, kept, count_cpu=valgrind_log is None)


def run_case(c: Case, options, valgrind_log=None):
    """Returns (stdout, stderr, exit code, processor seconds or None) of one run; valgrind_log, a
    descriptor, runs it under valgrind, which writes its report there. The processor time is
    measured for a run into a full pipe."""
    out, err, code, pid, cpu = start_case(c, options, valgrind_log)
    remove_shared_clock(pid)
    return out, err, code, cpu


def show(data: bytes) -> str:
    text = repr(data)
    return text if len(text) <= 400 else text[:200] + " ... " + text[-200:]


def run_case_started(c: Case, options):
    """run_case, again where wine failed to start the program."""
    wine = emulator_kind(options.emulator_words) == "wine"
    for _ in range(WINE_START_ATTEMPTS):
        out, err, code, cpu = run_case(c, options)
        if not (wine and wine_failed_to_start(c, out, err, code)):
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



def default_jobs(wine: bool) -> int:
    """The job count that ctest was given through its environment, else the processors that this
    process may use (taskset narrows them)."""
    level = os.environ.get("CTEST_PARALLEL_LEVEL", "")
    jobs = int(level) if level.isdigit() and int(level) > 0 else len(os.sched_getaffinity(0))
    return min(jobs, WINE_JOBS) if wine else jobs



def options_of(arguments):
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
    parser.add_argument("--host-locales", action="store_true")
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--slice", type=slice_of, default=(1, 1))
    options = parser.parse_args(arguments)
    options.emulator_words = shlex.split(options.emulator)
    options.clock_emulator_words = shlex.split(options.clock_emulator)
    options.readings_before_guest = readings_before_guest(options) if options.clock_emulator else 0
    options.c_library_answers = {}
    if options.jobs <= 0:
        options.jobs = default_jobs(emulator_kind(options.emulator_words) == "wine")
    return options


def cases_of(options):
    """The cases of this run: those that the filter names, of the valgrind sample, of the slice."""
    cases = [c for c in load_cases() if options.filter in c.name]
    if options.valgrind:
        cases = [c for c in cases if in_valgrind_sample(c)]
    index, count = options.slice
    return cases[index - 1::count]


def report(cases, skipped, to_run, results) -> int:
    """Prints each failure, each skipped case and the counts; the exit code."""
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


def main():
    options = options_of(sys.argv[1:])
    remove_stale_shared_clocks()
    cases = cases_of(options)
    skipped = [(c, skip_reason(c, options)) for c in cases]
    to_run = [c for c, reason in skipped if reason is None]
    # The runs are independent processes: start them side by side, report them in table order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        results = list(pool.map(lambda c: checked_run(c, options), to_run))
    return report(cases, skipped, to_run, results)


if __name__ == "__main__":
    sys.exit(main())
