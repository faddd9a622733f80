#!/usr/bin/env python3
"""Measures what one run of tarvex costs, beside C baselines and beside awk, bc -l and python3
doing the same jobs, and prints one table of medians and ratios.

usage: run_bench.py [--binary PATH] [--work DIR] [--quick] [--static]

Every figure is measured in the same run as the baseline it is set against: instructions with
two counters (valgrind's callgrind, and qemu-user stepping one instruction at a time, which runs
the x87 instructions as the processor does where valgrind computes long double in 53 bits), wall
time with hyperfine (median), peak resident memory with /usr/bin/time (median), and the size of
the stripped executable file. A count stands only when the counted run wrote the same bytes and
exit code as the program run natively.

--quick measures only what CI checks and fails (exit 1) when a target is missed: the instruction
ratio of tarvex against its baseline for every job, by the job's own counter, and the peak memory
and stripped size of tarvex.

--static measures a statically linked tarvex against the same baselines linked statically
against the same C library ($CC, by default musl-gcc), built in the same run, and beside the
dynamic minimal_line (cc) for its start-up: the instruction ratio is checked against the target
where the static baseline does the job's work (30 f); a static minimal_line only writes its line,
so the calls measured against it are checked against the dynamic minimal_line instead, which is
what a user would otherwise start. Peak memory is set against the static minimal_line, and the
stripped size has its own bound (STATIC_STRIPPED_SIZE_TARGET_KIB).
"""
import argparse
import functools
import json
import os
import platform
import pty
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import tty
from dataclasses import dataclass, replace
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent

# Targets: instructions and peak memory at most this many times the baseline's, measured in the
# same run; the stripped size of our own build in KiB, which no machine changes. The size bound is
# what the program needs since fast_float rounds its operands (its table of powers of five and
# its exact comparison of long decimals), since a terminal shows the glyphs in its own
# character set and since it learns that set, and its glyphs' columns, at the first byte that
# needs them, with a little room, so that growth beyond it shows.
INSTRUCTION_RATIO_TARGET = 1.1
PEAK_MEMORY_RATIO_TARGET = 1.15
STRIPPED_SIZE_TARGET_KIB = 80
# The static build holds the C library's code it calls and musl's iconv with its tables of every
# character set it converts into (about 144 KiB of the 237), with a little room.
STATIC_STRIPPED_SIZE_TARGET_KIB = 248
# Peak memory in plain figures, printed for information only: how many pages the kernel maps for
# the C library depends on the kernel, the C library's build and the address layout of the
# machine, so a figure in KiB decides nothing; the ratio to the minimal C program does.
PEAK_MEMORY_AIM_KIB = 1.2 * 1024

# Every program runs with the same small environment, so that the counts repeat across shells.
ENVIRONMENT = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}


@dataclass(frozen=True)
class Stage:
    """Where a job's programs run: with both streams redirected, or both on one pseudo-terminal
    (raw, so that it adds nothing), under a locale."""
    terminal: bool = False
    locale: str = "C"  # LC_ALL


REDIRECTED = Stage()


def environment_of(stage: Stage) -> dict:
    return {**ENVIRONMENT, "LC_ALL": stage.locale}

# tarvex reads the clock before and after its calculation and writes a running-time line when
# the second changed, which a counted run (a hundred times slower than a native one) often sees.
# The native reference runs and qemu see a frozen clock (libfaketime in the host process, so the
# counted process loads nothing more); a callgrind run cannot be given one without loading the
# library into it, so it starts where the second it starts in holds it (twice the longest that a
# counted run has taken so far; the first just after a second begins) and is tried again if the
# output still differs.
FROZEN_CLOCK = "2000-01-01 00:00:00"
CLOCK_LIBRARY = "/usr/$LIB/faketime/libfaketime.so.1"  # $LIB is expanded by the dynamic loader
COUNT_ATTEMPTS = 2
SECOND_START_MARGIN = 0.02  # the kernel's coarse clock, which time() reads, lags by up to a tick

# Runs of /usr/bin/time per command; the memory figure moves a little with address layout.
MEMORY_RUNS = 21
MEMORY_RUNS_SLOW = 3

# The memory runs start with address randomisation off (setarch -R) where the machine allows it:
# then the C library's pages fall in the same blocks every time and the figures repeat.
FIXED_LAYOUT = ["setarch", platform.machine(), "-R"]


def fixed_layout_prefix():
    if shutil.which("setarch") is None:
        return []
    probe = subprocess.run(FIXED_LAYOUT + ["true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
    return FIXED_LAYOUT if probe.returncode == 0 else []


@dataclass
class Job:
    name: str           # the tarvex call, also the row label
    arguments: list     # tarvex's arguments
    baseline: str       # the C baseline it is measured against
    baseline_arguments: list
    awk: str            # the same job as an awk program
    bc: str             # ... as a bc program (run with -l)
    python: str         # ... as a python3 program
    counter: str = "callgrind"  # the counter whose ratio quick mode checks
    stage: Stage = REDIRECTED
    checked: bool = True  # False: measured and printed, no target


# A terminal pays for its character set only at the first byte that needs it: a result such as
# 7.00 needs none, the help screen's umlauts do. Each locale kind is a job on a terminal; a locale
# that names no set (de_DE) loads its data to learn it, which is measured, not held to the target.
TERMINAL_LOCALES = ("C.UTF-8", "de_DE.ISO-8859-1", "C")
UNCHECKED_TERMINAL_LOCALE = "de_DE"


def on_terminals(jobs):
    """The terminal jobs: 3 + 4 and /? under each locale kind, /? under de_DE without a target."""
    by_name = {job.name: job for job in jobs}
    stages = [(name, locale, True) for name in ("3 + 4", "/?") for locale in TERMINAL_LOCALES]
    stages.append(("/?", UNCHECKED_TERMINAL_LOCALE, False))
    return [replace(by_name[name], name=f"{name} (terminal, LC_ALL={locale})",
                    stage=Stage(terminal=True, locale=locale), checked=checked)
            for name, locale, checked in stages]


# The power and the root compute in extended precision, which valgrind does in 53 bits (it
# prints 2 ** 10 as 755.6926): their real path is counted by qemu.
EXTENDED_PATH = "qemu"



def awk_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


# The slowest operands for the decimal conversion: 25 significant digits and more whose kept 24
# lie next to a halfway point between two doubles, so that the rounding needs its exact
# comparison. The first is a whisker above the point halfway between the largest subnormal and
# the smallest normal double; in the second the 25th digit rounds the 24th across the point
# halfway between 0 and the smallest subnormal.
HARD_DECIMALS = ("2.2250738585072011360574097967e-308", "2.470328229206232720882845e-324")


def decimal_sum_job(operand):
    """The sum of a decimal operand and 0; bc has no exponent notation, and its scale of 2 makes
    these operands 0 as the single does."""
    mantissa, exponent = operand.split("e")
    return Job(f"{operand} + 0", [operand, "+", "0"], "minimal_line", [],
               f'BEGIN {{ printf "\\t%.2f\\n", {operand} + 0 }}\n',
               f"scale = 2\n{mantissa} * 10 ^ {exponent} + 0\nquit\n",
               f'print("\\t%.2f" % ({operand} + 0))\n')


def make_jobs(help_text):
    """The calls, each with its C baseline and the same job for the three interpreters."""
    jobs = [
        Job("3 + 4", ["3", "+", "4"], "minimal_line", [],
            'BEGIN { printf "\\t%.2f\\n", 3 + 4 }\n',
            "scale = 2\n3 + 4\nquit\n",
            'print("\\t%.2f" % (3 + 4))\n'),
        *(decimal_sum_job(operand) for operand in HARD_DECIMALS),
        Job("2 ** 10", ["2", "**", "10"], "minimal_line", [],
            'BEGIN { printf "\\t%.4f\\n", 2 ^ 10 }\n',
            "scale = 4\n2 ^ 10\nquit\n",
            'print("\\t%.4f" % (2 ** 10))\n', counter=EXTENDED_PATH),
        Job("2 ** -1074", ["2", "**", "-1074"], "minimal_line", [],
            'BEGIN { printf "\\t%.4f\\n", 2 ^ -1074 }\n',
            "scale = 4\n2 ^ -1074\nquit\n",
            'print("\\t%.4f" % (2 ** -1074))\n', counter=EXTENDED_PATH),
        Job("3 :: 27", ["3", "::", "27"], "minimal_line", [],
            'BEGIN { printf "\\t%.4f\\n", 27 ^ (1 / 3) }\n',
            "scale = 4\ne(l(27) / 3)\nquit\n",
            'print("\\t%.4f" % (27 ** (1 / 3)))\n', counter=EXTENDED_PATH),
        Job("22 !", ["22", "!"], "minimal_line", [],
            'function f(n) { return n <= 1 ? 1 : n * f(n - 1) }\nBEGIN { printf "\\t%.0f\\n", f(22) }\n',
            "define f(n) { if (n <= 1) return 1; return n * f(n - 1) }\nf(22)\nquit\n",
            'def f(n):\n    return 1 if n <= 1 else n * f(n - 1)\nprint("\\t%d" % f(22))\n'),
        Job("/?", ["/?"], "minimal_line", [],
            "BEGIN { printf \"%s\", " + awk_string(help_text) + " }\n",
            "print " + awk_string(help_text) + "\nquit\n",
            "print(" + repr(help_text) + ', end="")\n'),
        Job("30 f", ["30", "f"], "fibonacci", ["30"],
            'function f(n) { return n < 2 ? n : f(n - 2) + f(n - 1) }\nBEGIN { printf "\\t%d\\n", f(30) }\n',
            "define f(n) { if (n < 2) return n; return f(n - 2) + f(n - 1) }\nf(30)\nquit\n",
            'def f(n):\n    return n if n < 2 else f(n - 2) + f(n - 1)\nprint("\\t%d" % f(30))\n'),
    ]
    return jobs + on_terminals(jobs)


# The dynamic minimal_line that a static build's start-up is set beside.
DYNAMIC_MINIMAL_LINE = "minimal_line_dynamic"


def build_baselines(work: Path, static: bool):
    compiler = os.environ.get("CC", "musl-gcc" if static else "cc")
    linking = ["-static"] if static else []
    for name in ("minimal_line", "fibonacci"):
        subprocess.run([compiler, "-O2", *linking, "-o", str(work / name), str(HERE / f"{name}.c")],
                       check=True)
    if static:
        subprocess.run(["cc", "-O2", "-o", str(work / DYNAMIC_MINIMAL_LINE),
                        str(HERE / "minimal_line.c")], check=True)
    if platform.machine() == "x86_64":
        subprocess.run([compiler, "-nostdlib", "-static", "-o", str(work / "known_count"),
                        str(HERE / "known_count.S")], check=True)


def write_scripts(work: Path, job: Job, index: int):
    """The three interpreter commands of one job, each reading its program from a file."""
    commands = {}
    for tool, suffix, source, command in (
            ("awk", "awk", job.awk, ["awk", "-f"]),
            ("bc -l", "bc", job.bc, ["bc", "-l", "-q"]),
            ("python3", "py", job.python, ["python3"])):
        path = work / f"job{index}.{suffix}"
        path.write_text(source, encoding="utf-8")
        commands[tool] = command + [str(path)]
    return commands


@dataclass(frozen=True)
class Output:
    """What a run wrote and how it ended: all a caller of the program sees."""
    stdout: bytes
    stderr: bytes
    exit_code: int


@dataclass(frozen=True)
class Count:
    """One counter's figure for one command."""
    instructions: int  # 0 when refused
    refusal: str       # empty when the count stands; else how the counted run's output differed


def run(command, env, terminal=False, **options) -> Output:
    if terminal:
        return run_on_terminal(command, env, **options)
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, env=env,
                          check=False, **options)
    return Output(done.stdout, done.stderr, done.returncode)


def run_on_terminal(command, env, **options) -> Output:
    """Both streams on one raw pseudo-terminal; what it received comes back as stdout."""
    reader, writer = pty.openpty()
    tty.setraw(writer)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=writer, stderr=writer,
                               env=env, **options)
    os.close(writer)
    received = b""
    while select.select([reader], [], [], 600)[0]:
        try:
            chunk = os.read(reader, 65536)
        except OSError:  # the terminal's last writer has gone
            break
        if not chunk:
            break
        received += chunk
    os.close(reader)
    return Output(received, b"", process.wait())


def frozen_clock_environment(work: Path, environment) -> dict:
    """The environment of a host process whose clock (and that of what it runs) stands still.
    The time comes from a file, not from the environment: the library sets a FAKETIME variable
    again after qemu has been told to leave it out, and the guest would see it. What else it needs
    qemu leaves out of the guest's environment (FROZEN_CLOCK_VARIABLES)."""
    home = work / "frozen-clock"
    home.mkdir(exist_ok=True)
    (home / ".faketimerc").write_text(FROZEN_CLOCK + "\n", encoding="ascii")
    # Without FAKETIME_SHARED the library creates shared memory for the processes it starts and
    # leaves it behind when a program ends by _exit; named objects that do not exist keep it from
    # creating any (the clock stays frozen).
    return {**environment, "LD_PRELOAD": CLOCK_LIBRARY, "HOME": str(home),
            "FAKETIME_SHARED": "/tarvex-bench-no-semaphore /tarvex-bench-no-memory"}


FROZEN_CLOCK_VARIABLES = ("LD_PRELOAD", "HOME", "FAKETIME_SHARED")


def native_output(command, work: Path, stage: Stage) -> Output:
    """The reference: the command run natively, with the frozen clock."""
    return run(command, frozen_clock_environment(work, environment_of(stage)), stage.terminal)


# How long each counted run under callgrind took, in seconds.
callgrind_run_seconds = []


def wait_for_room_in_the_second():
    """Starts a counted run at once where the rest of the second holds twice the longest one so
    far, else just after the next second begins (waiting there for each run made up most of a
    quick run's time)."""
    needed = 2 * max(callgrind_run_seconds) if callgrind_run_seconds else 1
    left = 1 - time.time() % 1
    if left < needed + SECOND_START_MARGIN:
        time.sleep(left + SECOND_START_MARGIN)


def callgrind(command, work: Path, stage: Stage):
    """Instructions by callgrind, which counts every instruction of the process, dynamic loader
    included (and valgrind's own preloaded library), exactly the same each time."""
    log = work / "callgrind.log"
    wait_for_room_in_the_second()
    started = time.time()
    output = run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={work / 'callgrind.out'}",
                  f"--log-file={log}", *command], environment_of(stage), stage.terminal)
    callgrind_run_seconds.append(time.time() - started)
    found = re.search(r"Collected : (\d+)", log.read_text())
    if not found:
        sys.exit(f"callgrind counted nothing for {command}:\n{log.read_text()}")
    return int(found.group(1)), output


def under_qemu(qemu_options, command, work: Path, stage: Stage = REDIRECTED, **options) -> Output:
    """Runs the command under qemu-user with the frozen clock in qemu itself."""
    # qemu builds the guest's environment in the reverse order of its own: reversed here, the
    # guest's matches the native runs'.
    host = frozen_clock_environment(work, dict(reversed(list(environment_of(stage).items()))))
    leave_out = [option for name in FROZEN_CLOCK_VARIABLES for option in ("-U", name)]
    return run([f"qemu-{platform.machine()}", *qemu_options, *leave_out, *command], host,
               stage.terminal, **options)


def count_log_lines(pipe, totals):
    """Counts the lines of qemu's log, and those among them that record an executed block."""
    lines = blocks = 0
    carry = b""
    with os.fdopen(pipe, "rb") as log:
        while chunk := log.read(1 << 20):
            lines += chunk.count(b"\n")
            # A record starts "Trace "; the carried tail (shorter than that) joins a split one.
            joined = carry + chunk
            blocks += joined.count(b"Trace ")
            carry = joined[-5:]
    totals.extend((lines, blocks))


@functools.cache
def one_instruction_per_block() -> str:
    """qemu's option for it: -singlestep until qemu 8.1 named it -one-insn-per-tb."""
    probe = subprocess.run([f"qemu-{platform.machine()}", "-one-insn-per-tb", "/bin/true"],
                           stdin=subprocess.DEVNULL, capture_output=True, check=False)
    return "-one-insn-per-tb" if probe.returncode == 0 else "-singlestep"


def qemu(command, work: Path, stage: Stage = REDIRECTED):
    """Instructions by qemu-user translating one instruction per block (-singlestep) and logging
    every block it executes (-d exec) without chaining blocks past the log (nochain): one log
    line per executed instruction, each iteration of a repeated string instruction as one, from
    the dynamic loader's first instruction on. The log goes through a pipe (the longest calls
    log gigabytes)."""
    reader, writer = os.pipe()
    totals = []
    counting = threading.Thread(target=count_log_lines, args=(reader, totals))
    counting.start()
    try:
        log_every_instruction = [one_instruction_per_block(), "-d", "nochain,exec",
                                 "-D", f"/proc/self/fd/{writer}"]
        output = under_qemu(log_every_instruction, command, work, stage, pass_fds=(writer,))
    finally:
        os.close(writer)
        counting.join()
    lines, blocks = totals
    if lines != blocks:
        sys.exit(f"qemu's log of {command} holds {lines - blocks} lines that record no instruction")
    return blocks, output


COUNTERS = {"callgrind": callgrind, "qemu": qemu}


def shown(data: bytes) -> str:
    text = repr(data)
    return text if len(text) <= 60 else text[:57] + "..."


def difference(counted: Output, native: Output) -> str:
    for stream in ("stdout", "stderr", "exit_code"):
        if getattr(counted, stream) != getattr(native, stream):
            mine, theirs = getattr(counted, stream), getattr(native, stream)
            if stream == "exit_code":
                return f"exit code {mine} instead of {theirs}"
            return f"{stream} {shown(mine)} instead of {shown(theirs)}"
    return ""


def count(counter: str, command, work: Path, stage: Stage, native: Output) -> Count:
    """The count of one command, refused unless the counted run wrote what the native run did."""
    for _ in range(COUNT_ATTEMPTS):
        instructions, output = COUNTERS[counter](command, work, stage)
        if output == native:
            return Count(instructions, "")
    return Count(0, difference(output, native))


# What bench/known_count.S executes, counted by hand.
KNOWN_COUNT_INSTRUCTIONS = 2110


def check_qemu_counter(work: Path):
    """qemu must count one per instruction, and hand the counted program the environment a native
    run gets, nothing of the frozen clock: otherwise its counts would not be like for like."""
    if shutil.which(f"qemu-{platform.machine()}") is None:
        sys.exit(f"qemu-{platform.machine()} is missing (Debian package qemu-user)")
    known = work / "known_count"
    if known.exists():
        counted, _ = qemu([str(known)], work)
        if counted != KNOWN_COUNT_INSTRUCTIONS:
            sys.exit(f"qemu counts {counted:,} instructions of known_count, which executes "
                     f"{KNOWN_COUNT_INSTRUCTIONS:,}")
    native = run(["/usr/bin/env"], ENVIRONMENT)
    guest = under_qemu([], ["/usr/bin/env"], work)
    if guest != native:
        sys.exit(f"under qemu the environment differs from a native run's: {difference(guest, native)}")


def peak_memory_kib(commands, work: Path, runs: int):
    """Median peak resident memory of each (command, stage); the runs take turns, so that a change
    in the machine's state falls on all of them alike."""
    report = work / "time.out"
    figures = [[] for _ in commands]
    prefix = fixed_layout_prefix()
    for _ in range(runs):
        for (command, stage), figure in zip(commands, figures):
            run([*prefix, "/usr/bin/time", "-f", "%M", "-o", str(report), *command],
                environment_of(stage), stage.terminal)
            figure.append(int(report.read_text().split()[-1]))
    return [statistics.median(figure) for figure in figures]


def wall_time_seconds(command, work: Path) -> float:
    report = work / "hyperfine.json"
    # The exit code is part of the job (the help screen ends with 2), so it is not a failure.
    done = subprocess.run(["hyperfine", "--shell=none", "--ignore-failure", "--warmup", "10",
                           "--min-runs", "5", "--style", "none", "--export-json", str(report),
                           " ".join(command)],
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          env=ENVIRONMENT, check=False)
    if done.returncode != 0:
        sys.exit(f"hyperfine failed on {command}:\n{done.stderr.decode(errors='replace')}")
    return json.loads(report.read_text())["results"][0]["median"]


def stripped_size_kib(executable: str, work: Path) -> float:
    copy = work / "stripped"
    shutil.copyfile(executable, copy)
    subprocess.run(["strip", str(copy)], check=True)
    return copy.stat().st_size / 1024


def executable_of(program: str) -> str:
    return os.path.realpath(shutil.which(program, path=ENVIRONMENT["PATH"]) or program)


def ratio(value, base):
    return f"{value / base:.3f}×" if base else "–"


def help_text_of(binary: str) -> str:
    """The help screen as tarvex writes it, so that the interpreters print the same text."""
    done = subprocess.run(["tarvex", "/?"], executable=binary, stdin=subprocess.DEVNULL,
                          capture_output=True, check=False)
    return done.stderr.decode("cp437").replace("\r\n", "\n")


class Counts:
    """Counts of commands by counter, each taken once per run of the bench (the baselines serve
    several jobs), each set against the command's native output."""

    def __init__(self, work: Path):
        self.work = work
        self.native = {}
        self.counts = {}

    def of(self, counter: str, command, stage: Stage = REDIRECTED) -> Count:
        key = (tuple(command), stage)
        if key not in self.native:
            self.native[key] = native_output(command, self.work, stage)
        if (counter, key) not in self.counts:
            self.counts[counter, key] = count(counter, command, self.work, stage, self.native[key])
        return self.counts[counter, key]


def commands_of(binary: str, job: Job, work: Path):
    return [binary, *job.arguments], [str(work / job.baseline), *job.baseline_arguments]


def checked_baseline(job: Job, static: bool) -> str:
    """The baseline whose count the job's ratio is checked against: its own, except that a static
    build's calls measured against minimal_line (which a static build of it reduces to writing a
    line) are checked against the dynamic minimal_line."""
    return DYNAMIC_MINIMAL_LINE if static and job.baseline == "minimal_line" else job.baseline


def quick(binary: str, work: Path, static: bool) -> int:
    failures = []
    rows = []
    jobs = make_jobs(help_text_of(binary))
    if any(job.counter == "qemu" for job in jobs):
        check_qemu_counter(work)
    counts = Counts(work)
    for job in jobs:
        tarvex_command, base_command = commands_of(binary, job, work)
        tarvex = counts.of(job.counter, tarvex_command, job.stage)
        base = counts.of(job.counter, base_command, job.stage)
        checked_name = checked_baseline(job, static)
        checked = base if checked_name == job.baseline else counts.of(
            job.counter, [str(work / checked_name)], job.stage)
        rows.append((job, tarvex, base, checked_name, checked))
        for name, refused in ((f"tarvex {job.name}", tarvex), (job.baseline, base),
                              (checked_name, checked)):
            if refused.refusal:
                failures.append(f"{name}: the {job.counter} count is refused, its run wrote "
                                f"{refused.refusal}")
        if tarvex.refusal or checked.refusal or not job.checked:
            continue
        r = tarvex.instructions / checked.instructions
        if r > INSTRUCTION_RATIO_TARGET:
            failures.append(f"tarvex {job.name}: {r:.3f}× the instructions of {checked_name} "
                            f"(target {INSTRUCTION_RATIO_TARGET}×)")
    checked_jobs = [job for job in jobs if job.checked]
    *tarvex_memory, base_memory = peak_memory_kib(
        [([binary, *job.arguments], job.stage) for job in checked_jobs]
        + [([str(work / "minimal_line")], REDIRECTED)], work, MEMORY_RUNS)
    memory = max(tarvex_memory)
    if memory > PEAK_MEMORY_RATIO_TARGET * base_memory:
        failures.append(f"peak memory {memory:.0f} KiB, {memory / base_memory:.3f}× the "
                        f"{base_memory:.0f} KiB of minimal_line (target {PEAK_MEMORY_RATIO_TARGET}×)")
    size = stripped_size_kib(binary, work)
    size_target = STATIC_STRIPPED_SIZE_TARGET_KIB if static else STRIPPED_SIZE_TARGET_KIB
    if size > size_target:
        failures.append(f"stripped size {size:.1f} KiB (target {size_target} KiB)")

    if static:
        print(f"| call | tarvex (static) instructions | baseline (static) | baseline instructions | "
              f"ratio | checked against | its instructions | ratio (≤ {INSTRUCTION_RATIO_TARGET}×) "
              f"| counter |")
        print("|---|---:|---|---:|---:|---|---:|---:|---|")
    else:
        print(f"| call | tarvex instructions | baseline | baseline instructions | ratio (≤ {INSTRUCTION_RATIO_TARGET}×) | counter |")
        print("|---|---:|---|---:|---:|---|")
    for job, tarvex, base, checked_name, checked in rows:
        unchecked = "" if job.checked else " (no target)"
        base_cell = count_ratio(tarvex, base) + ("" if static else unchecked)
        checked_cells = (f" {checked_name} | {figure(checked)} | {count_ratio(tarvex, checked)}"
                         f"{unchecked} |" if static else "")
        print(f"| `tarvex {job.name}` | {figure(tarvex)} | {job.baseline} | {figure(base)} | "
              f"{base_cell} |{checked_cells} {job.counter} |")
    print(f"\npeak memory (largest median of the {len(checked_jobs)} calls): {memory:.0f} KiB, "
          f"{memory / base_memory:.3f}× the {base_memory:.0f} KiB of minimal_line "
          f"(≤ {PEAK_MEMORY_RATIO_TARGET}×; for information, not checked: the aim of "
          f"{PEAK_MEMORY_AIM_KIB:.0f} KiB is {'met' if memory <= PEAK_MEMORY_AIM_KIB else 'missed'}, "
          f"minimal_line {'meets' if base_memory <= PEAK_MEMORY_AIM_KIB else 'misses'} it)")
    print(f"stripped size: {size:.1f} KiB (≤ {size_target} KiB)")
    for failure in failures:
        print("MISSED: " + failure)
    checks = len(checked_jobs) + 2
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


def figure(counted: Count) -> str:
    return "refused" if counted.refusal else f"{counted.instructions:,}"


def count_ratio(counted: Count, base: Count) -> str:
    return "–" if counted.refusal or base.refusal else ratio(counted.instructions, base.instructions)


def full(binary: str, work: Path, static: bool) -> int:
    check_qemu_counter(work)
    counts = Counts(work)
    refusals = []
    print("| call | program | callgrind | × base | qemu | × base | wall median | × base | peak memory | stripped size |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    sizes = {}
    for index, job in enumerate(make_jobs(help_text_of(binary))):
        tarvex_command, base_command = commands_of(binary, job, work)
        base_name = job.baseline + (" (C, static)" if static else " (C)")
        programs = {"tarvex": tarvex_command, base_name: base_command}
        if static:
            # The interpreters' rows are those of the dynamic table; the dynamic minimal_line
            # shows the start-up that the static build saves.
            if job.baseline == "minimal_line":
                programs[DYNAMIC_MINIMAL_LINE + " (C)"] = [str(work / DYNAMIC_MINIMAL_LINE)]
        # On a terminal only tarvex and its baseline run, and hyperfine (whose runs write to
        # /dev/null) measures no wall time.
        elif not job.stage.terminal:
            programs.update(write_scripts(work, job, index))
        measured = {}
        for name, command in programs.items():
            wall = None if job.stage.terminal else wall_time_seconds(command, work)
            runs = MEMORY_RUNS if wall is None or wall < 0.05 else MEMORY_RUNS_SLOW
            executable = command[0] if os.path.sep in command[0] else executable_of(command[0])
            if executable not in sizes:
                sizes[executable] = stripped_size_kib(executable, work)
            # The interpreters run millions of instructions where qemu's log takes a hundred bytes
            # for each: they are counted by callgrind alone.
            counters = ("callgrind", "qemu") if "(C" in name or name == "tarvex" else ("callgrind",)
            by_counter = {counter: counts.of(counter, command, job.stage) for counter in counters}
            what = f"tarvex {job.name}" if name == "tarvex" else f"{name} beside tarvex {job.name}"
            refusals += [f"{counter}, `{what}`: {counted.refusal}"
                         for counter, counted in by_counter.items() if counted.refusal]
            measured[name] = (by_counter, wall, peak_memory_kib([(command, job.stage)], work, runs)[0],
                              sizes[executable])
        base = measured[base_name]
        for name, (by_counter, wall, memory, size) in measured.items():
            label = f"`tarvex {job.name}`" if name == "tarvex" else ""
            cells = []
            for counter in ("callgrind", "qemu"):
                if counter not in by_counter:
                    cells += ["–", "–"]
                    continue
                cell = [figure(by_counter[counter]), count_ratio(by_counter[counter], base[0][counter])]
                # The job's own counter, the one quick mode checks, in bold.
                own = counter == job.counter and name in ("tarvex", base_name)
                cells += [f"**{text}**" for text in cell] if own else cell
            walls = ["–", "–"] if wall is None else [f"{wall * 1000:.3f} ms", ratio(wall, base[1])]
            print(f"| {label} | {name} | {' | '.join(cells + walls)} | "
                  f"{memory:.0f} KiB | {size:.1f} KiB |", flush=True)
    if refusals:
        print("\nRefused counts (the counted run's output differed from the native run's):")
        for refusal in refusals:
            print(f"- {refusal}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "tarvex"))
    parser.add_argument("--work", help="folder for the baselines and reports (default: a temporary one)")
    parser.add_argument("--quick", action="store_true", help="instruction ratios, memory and size only; "
                        "exit 1 when a target is missed")
    parser.add_argument("--static", action="store_true", help="the binary is linked statically: "
                        "the baselines too, with $CC (default musl-gcc)")
    options = parser.parse_args()
    binary = os.path.realpath(options.binary)
    with tempfile.TemporaryDirectory(prefix="tarvex-bench-") as scratch:
        work = Path(options.work or scratch)
        work.mkdir(parents=True, exist_ok=True)
        build_baselines(work, options.static)
        return quick(binary, work, options.static) if options.quick else full(binary, work, options.static)


if __name__ == "__main__":
    sys.exit(main())
