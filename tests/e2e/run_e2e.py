#!/usr/bin/env python3
"""Runs the end-to-end table: each case starts the built program with an argument vector and
compares standard output and standard error byte for byte, and the exit code. README.md beside
this file says how it runs them (jobs, slices, emulators, clocks, valgrind, skipped cases); the
stream modes are in streams.py, the clock routes in clocks.py, the emulators in emulators.py.

usage: run_e2e.py --binary PATH [--exec-without-arguments PATH] [--c-library-probe PATH]
                  [-k SUBSTRING] [--emulator CMD] [--clock-emulator CMD]
                  [--argument-zero-launcher PATH] [--valgrind] [--jobs N] [--slice I/K]
                  [--real-clock] [--host-locales] [--build-kind KIND]...

Under CI=true a skip that no kind of the build expects fails the run (skips.py).
"""
import argparse
import concurrent.futures
import ctypes
import dataclasses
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
                     into_full_pipe, run_on_one_device, run_on_two_streams)
import skips  # noqa: E402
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
        return skips.EMPTY_VECTOR
    if not clock_frozen_here(options) and c.clock is not None and c.clock != frozen():
        return skips.WINE_CLOCK if kind == "wine" else skips.REAL_CLOCK
    if kind == "wine" and c.stdout_to in ("terminal", "lone terminal"):
        return skips.WINE_CONSOLE
    if kind == "wine" and c.file_size_limit is not None:
        return skips.WINDOWS_FILE_SIZE
    if kind == "wine" and c.stdout_to == "closed" and c.stderr_to == "closed":
        return skips.WINE_BOTH_CLOSED
    words = c.args + ([c.argv0] if c.argv0 is not None else [])
    if kind == "wine" and sum(len(as_bytes(a)) + 1 for a in words) > WINDOWS_COMMAND_LINE_LIMIT:
        return skips.WINDOWS_COMMAND_LINE
    if kind == "wine" and c.argv0 is not None and not WINDOWS_WHOLE_ARGUMENT.fullmatch(c.argv0):
        return skips.WINDOWS_ARGUMENT_ZERO
    for need in c.c_library:
        lacking = c_library_lacks(need, options)
        if lacking:
            return lacking
    return None


# The probe's exit code where the C library has no such set or locale (c_library_probe.c).
PROBE_LACKS = 3


def host_locale_charset(name):
    """(exit code, the character set) as the probe gives them, from the host's own C library:
    the set that the named locale's data names, PROBE_LACKS where the host has no such locale."""
    c = ctypes.CDLL(None)
    c.newlocale.restype = ctypes.c_void_p
    c.newlocale.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p]
    c.nl_langinfo_l.restype = ctypes.c_char_p
    c.nl_langinfo_l.argtypes = [ctypes.c_int, ctypes.c_void_p]
    c.freelocale.argtypes = [ctypes.c_void_p]
    handle = c.newlocale(1 << locale.LC_CTYPE, as_bytes(name), None)
    if not handle:
        return PROBE_LACKS, b""
    charset = c.nl_langinfo_l(locale.CODESET, handle)
    c.freelocale(handle)
    return 0, charset


def c_library_lacks(need, options):
    """What the target's C library lacks of one need of a case, or None: ("charset", NAME),
    ("locale", NAME, CHARSET), ("no locale", NAME), ("glyph", NAME, TEXT) or ("no glyph", NAME,
    TEXT); a probe that failed says so. Asked once for each need. A program that reads the
    host's compiled locales itself (--host-locales: a static one against musl) has a locale
    where the host's C library has it."""
    if need in options.c_library_answers:
        return options.c_library_answers[need]
    if need[0] == "charset":
        question = ["charset", need[1]]
    elif need[0] in ("glyph", "no glyph"):
        question = ["convert", need[1], need[2]]
    else:
        question = ["locale", need[1]]
    if need[0] in ("locale", "no locale") and options.host_locales:
        code, charset = host_locale_charset(need[1])
        probe = subprocess.CompletedProcess([], code, charset, b"")
    elif options.c_library_probe:
        probe = subprocess.run(options.emulator_words + [options.c_library_probe]
                               + [as_bytes(word) for word in question],
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    else:
        probe = None
    if probe is None:
        answer = skips.NO_PROBE
    else:
        said = probe.stdout.decode("ascii", "replace").strip()
        has = probe.returncode == 0
        if probe.returncode not in (0, PROBE_LACKS):
            answer = skips.probe_failed(question[0], need[1], probe.returncode, (
                probe.stdout + probe.stderr).decode("utf-8", "replace").strip()[-400:])
        elif need[0] == "charset":
            answer = None if has else skips.no_conversion(need[1])
        elif need[0] == "glyph":
            answer = None if has else skips.no_glyph(need[1], need[2])
        elif need[0] == "no glyph":
            answer = skips.converts_glyph(need[1], need[2]) if has else None
        elif need[0] == "no locale":
            answer = skips.takes_locale(need[1], said) if has else None
        elif not has:
            answer = skips.no_locale(need[1], need[2])
        else:
            answer = None if said == need[2] else skips.locale_is(need[1], said, need[2])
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


def never_full(c: Case) -> Case:
    """The same case into non-blocking pipes that are never full."""
    def free(mode):
        return "nonblocking" if mode == "nonblocking full" else mode
    return dataclasses.replace(c, stdout_to=free(c.stdout_to), stderr_to=free(c.stderr_to))


def checked_run(c: Case, options):
    """The problems of one case, empty when it passed. A run into a full pipe is measured against
    the same run into a pipe that is never full."""
    if not options.valgrind:
        out, err, code, cpu = run_case_started(c, options)
        problems = problems_of(c, options, out, err, code)
        if into_full_pipe(c) and cpu is not None:
            problems += full_pipe_problems(cpu, run_case_started(never_full(c), options)[3])
        return problems
    with tempfile.TemporaryFile() as log:
        out, err, code, _ = run_case(c, options, log.fileno())
        log.seek(0)
        report = log.read()
    if report:
        return ["valgrind:\n" + report.decode("utf-8", "replace")]
    if uses_power_function(c):
        return []
    return problems_of(c, options, out, err, code)


def full_pipe_problems(cpu: float, never_full_cpu: float):
    """A run into a full pipe must sleep while its reader pauses: the processor time it takes
    beyond the same run into a pipe never full stays a small share of the pause."""
    extra = cpu - never_full_cpu
    if extra < FULL_PIPE_CPU_SHARE * DRAIN_DELAY:
        return []
    return ["processor time into a full pipe: %.3f s, into a pipe never full: %.3f s; the %.3f s "
            "more while the reader paused %.1f s is not below %.3f s: does the run poll instead "
            "of sleep?" % (cpu, never_full_cpu, extra, DRAIN_DELAY,
                           FULL_PIPE_CPU_SHARE * DRAIN_DELAY)]


def problems_of(c: Case, options, out, err, code):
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



def build_kinds(options) -> list:
    """The kinds of this build whose skips it expects (skips.py): what the runner sees, and what
    the toolchain names."""
    seen = [emulator_kind(options.emulator_words)] + (["real-clock"] if options.real_clock else [])
    kinds = [kind for kind in seen if kind] + options.named_kinds
    return kinds + ([] if "musl" in kinds or "wine" in kinds else ["glibc"])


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
    parser.add_argument("--build-kind", dest="named_kinds", action="append", default=[])
    options = parser.parse_args(arguments)
    options.emulator_words = shlex.split(options.emulator)
    options.clock_emulator_words = shlex.split(options.clock_emulator)
    options.readings_before_guest = readings_before_guest(options) if options.clock_emulator else 0
    options.c_library_answers = {}
    options.build_kinds = build_kinds(options)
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


def report(cases, skipped, to_run, results, options) -> int:
    """Prints each failure, each skipped case and the counts; the exit code. Under CI=true a skip
    that the build does not expect is a failure."""
    passed = failed = 0
    for c, problems in zip(to_run, results):
        if problems:
            failed += 1
            arguments = [show(as_bytes(a)) for a in c.args]
            print("FAIL %s [%s]\n  %s" % (c.name, ", ".join(arguments), "\n  ".join(problems)))
        else:
            passed += 1
    under_ci = os.environ.get("CI") == "true"
    for c, reason in skipped:
        if reason is None:
            continue
        if under_ci and not skips.expected_by(reason, options.build_kinds):
            failed += 1
            print("FAIL %s: skipped, which this build (%s) does not expect under CI: %s"
                  % (c.name, ", ".join(options.build_kinds) or "native", reason))
        else:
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
    return report(cases, skipped, to_run, results, options)


if __name__ == "__main__":
    sys.exit(main())
