#!/usr/bin/env python3
"""Measures what one run of tarvex costs, beside C baselines and beside awk, bc -l and python3
doing the same jobs, and prints one table of medians and ratios.

usage: run_bench.py [--binary PATH] [--work DIR] [--quick]

Every figure is measured in the same run as the baseline it is set against: instructions with
valgrind's callgrind (exactly repeatable), wall time with hyperfine (median), peak resident
memory with /usr/bin/time (median), and the size of the stripped executable file.

--quick measures only what CI checks and fails (exit 1) when a target is missed: the instruction
ratio of tarvex against its baseline for every job, and the peak memory and stripped size of
tarvex.
"""
import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent

# Targets: instructions and peak memory at most this many times the baseline's; size in KiB.
INSTRUCTION_RATIO_TARGET = 1.1
PEAK_MEMORY_RATIO_TARGET = 1.2
STRIPPED_SIZE_TARGET_KIB = 64
# The aim for peak memory in plain figures. The kernel maps the C library's pages in blocks of up
# to 64 KiB as they are touched, and where the blocks fall moves with the address layout, so the
# figures repeat only with randomisation off; then the plain aim is checked where the minimal C
# program meets it, and the ratio against that program always.
PEAK_MEMORY_AIM_KIB = 1.2 * 1024

# Every program runs with the same small environment, so that the counts repeat across shells.
ENVIRONMENT = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}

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


def awk_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def make_jobs(help_text):
    """The five calls, each with its C baseline and the same job for the three interpreters."""
    return [
        Job("3 + 4", ["3", "+", "4"], "minimal_line", [],
            'BEGIN { printf "\\t%.2f\\n", 3 + 4 }\n',
            "scale = 2\n3 + 4\nquit\n",
            'print("\\t%.2f" % (3 + 4))\n'),
        Job("2 ** 10", ["2", "**", "10"], "minimal_line", [],
            'BEGIN { printf "\\t%.4f\\n", 2 ^ 10 }\n',
            "scale = 4\n2 ^ 10\nquit\n",
            'print("\\t%.4f" % (2 ** 10))\n'),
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


def build_baselines(work: Path):
    compiler = os.environ.get("CC", "cc")
    for name in ("minimal_line", "fibonacci"):
        subprocess.run([compiler, "-O2", "-o", str(work / name), str(HERE / f"{name}.c")], check=True)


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


def instructions(command, work: Path) -> int:
    log = work / "callgrind.log"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={work / 'callgrind.out'}",
                    f"--log-file={log}", *command],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=ENVIRONMENT, check=False)
    found = re.search(r"Collected : (\d+)", log.read_text())
    if not found:
        sys.exit(f"callgrind counted nothing for {command}:\n{log.read_text()}")
    return int(found.group(1))


def peak_memory_kib(commands, work: Path, runs: int):
    """Median peak resident memory of each command; the runs take turns, so that a change in the
    machine's state falls on all of them alike."""
    report = work / "time.out"
    figures = [[] for _ in commands]
    prefix = fixed_layout_prefix()
    for _ in range(runs):
        for command, figure in zip(commands, figures):
            subprocess.run([*prefix, "/usr/bin/time", "-f", "%M", "-o", str(report), *command],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=ENVIRONMENT, check=False)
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


def quick(binary: str, work: Path) -> int:
    failures = []
    rows = []
    jobs = make_jobs(help_text_of(binary))
    for job in jobs:
        tarvex = instructions([binary, *job.arguments], work)
        base = instructions([str(work / job.baseline), *job.baseline_arguments], work)
        rows.append((job.name, tarvex, job.baseline, base, tarvex / base))
        if tarvex / base > INSTRUCTION_RATIO_TARGET:
            failures.append(f"tarvex {job.name}: {tarvex / base:.3f}× the instructions of "
                            f"{job.baseline} (target {INSTRUCTION_RATIO_TARGET}×)")
    *tarvex_memory, base_memory = peak_memory_kib(
        [[binary, *job.arguments] for job in jobs] + [[str(work / "minimal_line")]], work, MEMORY_RUNS)
    memory = max(tarvex_memory)
    if memory > PEAK_MEMORY_RATIO_TARGET * base_memory:
        failures.append(f"peak memory {memory:.0f} KiB, {memory / base_memory:.3f}× the "
                        f"{base_memory:.0f} KiB of minimal_line (target {PEAK_MEMORY_RATIO_TARGET}×)")
    # The plain figure repeats only with a fixed layout; where the baseline itself meets the aim,
    # tarvex must too.
    if fixed_layout_prefix() and base_memory <= PEAK_MEMORY_AIM_KIB < memory:
        failures.append(f"peak memory {memory:.0f} KiB (aim {PEAK_MEMORY_AIM_KIB:.0f} KiB, which "
                        f"minimal_line meets with {base_memory:.0f} KiB)")
    size = stripped_size_kib(binary, work)
    if size > STRIPPED_SIZE_TARGET_KIB:
        failures.append(f"stripped size {size:.1f} KiB (target {STRIPPED_SIZE_TARGET_KIB} KiB)")

    print(f"| call | tarvex instructions | baseline | baseline instructions | ratio (≤ {INSTRUCTION_RATIO_TARGET}×) |")
    print("|---|---:|---|---:|---:|")
    for name, tarvex, baseline, base, r in rows:
        print(f"| `tarvex {name}` | {tarvex:,} | {baseline} | {base:,} | {r:.3f}× |")
    print(f"\npeak memory (largest median of the five calls): {memory:.0f} KiB, "
          f"{memory / base_memory:.3f}× the {base_memory:.0f} KiB of minimal_line "
          f"(≤ {PEAK_MEMORY_RATIO_TARGET}×; aim {PEAK_MEMORY_AIM_KIB:.0f} KiB: "
          f"{'met' if memory <= PEAK_MEMORY_AIM_KIB else 'missed'}, minimal_line "
          f"{'meets' if base_memory <= PEAK_MEMORY_AIM_KIB else 'misses'} it)")
    print(f"stripped size: {size:.1f} KiB (≤ {STRIPPED_SIZE_TARGET_KIB} KiB)")
    for failure in failures:
        print("MISSED: " + failure)
    checks = len(jobs) + 2
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


def full(binary: str, work: Path) -> int:
    print("| call | program | instructions | × base | wall median | × base | peak memory | stripped size |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    sizes = {}
    for index, job in enumerate(make_jobs(help_text_of(binary))):
        programs = {"tarvex": [binary, *job.arguments],
                    job.baseline + " (C)": [str(work / job.baseline), *job.baseline_arguments]}
        programs.update(write_scripts(work, job, index))
        base_name = job.baseline + " (C)"
        measured = {}
        for name, command in programs.items():
            wall = wall_time_seconds(command, work)
            runs = MEMORY_RUNS if wall < 0.05 else MEMORY_RUNS_SLOW
            executable = command[0] if os.path.sep in command[0] else executable_of(command[0])
            if executable not in sizes:
                sizes[executable] = stripped_size_kib(executable, work)
            measured[name] = (instructions(command, work), wall,
                              peak_memory_kib([command], work, runs)[0], sizes[executable])
        base = measured[base_name]
        for name, (count, wall, memory, size) in measured.items():
            label = f"`tarvex {job.name}`" if name == "tarvex" else ""
            print(f"| {label} | {name} | {count:,} | {ratio(count, base[0])} | "
                  f"{wall * 1000:.3f} ms | {ratio(wall, base[1])} | {memory:.0f} KiB | {size:.1f} KiB |",
                  flush=True)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "tarvex"))
    parser.add_argument("--work", help="folder for the baselines and reports (default: a temporary one)")
    parser.add_argument("--quick", action="store_true", help="instruction ratios, memory and size only; "
                        "exit 1 when a target is missed")
    options = parser.parse_args()
    binary = os.path.realpath(options.binary)
    with tempfile.TemporaryDirectory(prefix="tarvex-bench-") as scratch:
        work = Path(options.work or scratch)
        work.mkdir(parents=True, exist_ok=True)
        build_baselines(work)
        return quick(binary, work) if options.quick else full(binary, work)


if __name__ == "__main__":
    sys.exit(main())
