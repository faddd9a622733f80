#!/usr/bin/env python3
"""What a run of TARVEX.COM costs in DOSBox at fixed cycles, against a minimal .COM program that
writes the same bytes to the same streams and ends with the same exit code (minimal_com.asm),
both timed in one DOSBox start by dos_bench.asm, both streams on the console. Each job's bytes
come first from a run of TARVEX.COM through the tests' launcher (tests/dos/launch.asm); then the
two programs take turns, each job's runs a turn, ROUNDS times; the table gives each job's median
time of one run, in milliseconds of the emulated machine, and its ratio to the minimal
program's.

usage: run_dos_bench.py --program TARVEX.COM --launcher LAUNCH.COM [--dosbox CMD] [--nasm NASM]
                        [--cycles N] [--runs N] [--rounds N] [--without-fibonacci]
"""
import argparse
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
TESTS_DOS = HERE.parent / "tests" / "dos"
sys.path.insert(0, str(TESTS_DOS))
import run_dos  # noqa: E402
from command_tail import tail_of  # noqa: E402
from dos_rows import DosRow  # noqa: E402

# The calls of the bench's own table (bench/README.md), each as its arguments, and the longest
# call, which takes seconds: one run a turn.
JOBS = [
    ["3", "+", "4"],
    ["2", "**", "0.5"],
    ["2.2250738585072011360574097967e-308", "+", "0"],
    ["2.470328229206232720882845e-324", "+", "0"],
    ["2", "**", "10"],
    ["3", "::", "27"],
    ["22", "!"],
    ["/?"],
]
FIBONACCI = ["30", "f"]
# The timer's clock, whose counts dos_bench.asm gives.
TIMER_HZ = 1193182
BENCH_RECORD = 256


def captured_runs(options, work: Path, jobs, tails):
    """Each job's standard output, standard error and exit code from one run of TARVEX.COM."""
    rows = [DosRow(" ".join(job), tail) for job, tail in zip(jobs, tails)]
    shutil.copy(options.program, work / "TARVEX.COM")
    shutil.copy(options.launcher, work / "LAUNCH.COM")
    size = Path(options.program).stat().st_size
    header = run_dos.path_field("C:\\TARVEX.COM").ljust(run_dos.RECORD, b"\0")
    (work / "CASES.BIN").write_bytes(header + b"".join(
        run_dos.record_of(row, i, size) for i, row in enumerate(rows, 1)))
    run_dos.run_in_dosbox(options, work, ["LAUNCH.COM"])
    exits = (work / "EXITS.BIN").read_bytes()
    if len(exits) != 4 * len(rows):
        sys.exit("the launcher ran %d of the %d jobs" % (len(exits) // 4, len(rows)))
    runs = []
    for i in range(1, len(rows) + 1):
        code, ending = exits[4 * (i - 1)], exits[4 * (i - 1) + 1]
        if ending != 0:
            sys.exit("TARVEX.COM did not end by its exit in job %d" % i)
        runs.append(((work / ("O%04d.TXT" % i)).read_bytes(),
                     (work / ("E%04d.TXT" % i)).read_bytes(), code))
    return runs


def minimal_program(options, work: Path, index: int, run) -> str:
    """The minimal .COM program of a job, in the work folder; its DOS name."""
    output, error, code = run
    (work / ("OUT%d.BIN" % index)).write_bytes(output)
    (work / ("ERR%d.BIN" % index)).write_bytes(error)
    name = "MIN%d.COM" % index
    subprocess.run([options.nasm, "-f", "bin", "-DOUTPUT=\"%s\"" % (work / ("OUT%d.BIN" % index)),
                    "-DOUTPUT_SIZE=%d" % len(output),
                    "-DERROR=\"%s\"" % (work / ("ERR%d.BIN" % index)),
                    "-DERROR_SIZE=%d" % len(error), "-DCODE=%d" % code, "-o", str(work / name),
                    str(HERE / "minimal_com.asm")], check=True)
    return name


def bench_record(program: str, tail: bytes, runs: int) -> bytes:
    path = ("C:\\" + program).encode("ascii").ljust(32, b"\0")
    command_tail = (bytes([len(tail)]) + tail + b"\r").ljust(128, b"\0")
    return (path + command_tail + struct.pack("<H", runs)).ljust(BENCH_RECORD, b"\0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--dosbox", default="")
    parser.add_argument("--nasm", default="nasm")
    parser.add_argument("--cycles", type=int, default=3000)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--without-fibonacci", action="store_true")
    options = parser.parse_args()

    jobs = JOBS if options.without_fibonacci else JOBS + [FIBONACCI]
    runs_of = [1 if job == FIBONACCI else options.runs for job in jobs]
    tails = []
    for job in jobs:
        tail, why = tail_of([argument.encode("ascii") for argument in job])
        if tail is None:
            sys.exit("%s: %s" % (" ".join(job), why))
        tails.append(tail)
    with tempfile.TemporaryDirectory(prefix="tarvex-dos-bench-") as folder:
        work = Path(folder)
        run_dos.disk_image(work / "full.img", 0)
        run_dos.disk_image(work / "nearly.img", 512)
        runs = captured_runs(options, work, jobs, tails)
        minimal = [minimal_program(options, work, i, run) for i, run in enumerate(runs)]
        subprocess.run([options.nasm, "-I%s/" % TESTS_DOS, "-f", "bin", "-o",
                        str(work / "DOSBENCH.COM"),
                        str(HERE / "dos_bench.asm")], check=True)
        records = []
        for _ in range(options.rounds):
            for tail, baseline, runs in zip(tails, minimal, runs_of):
                records.append(bench_record("TARVEX.COM", tail, runs))
                records.append(bench_record(baseline, tail, runs))
        (work / "BENCH.BIN").write_bytes(b"".join(records))
        run_dos.run_in_dosbox(options, work, ["config -set cpu core=normal",
                                           "config -set cpu cycles=fixed %d" % options.cycles,
                                           "DOSBENCH.COM"])
        times = (work / "TIMES.BIN").read_bytes() if (work / "TIMES.BIN").exists() else b""
    if len(times) != 4 * len(records):
        sys.exit("the bench timed %d of %d turns" % (len(times) // 4, len(records)))
    counts = struct.unpack("<%dI" % len(records), times)
    print("DOSBox at cycles=fixed %d (core=normal), %d runs a turn (30 f: 1), %d rounds; "
          "the median of one run:" % (options.cycles, options.runs, options.rounds))
    print()
    print("| call | TARVEX.COM | minimal .COM | × minimal |")
    print("|---|---:|---:|---:|")
    for j, (job, runs) in enumerate(zip(jobs, runs_of)):
        per_run = [[counts[2 * (r * len(jobs) + j) + k] / runs / TIMER_HZ * 1000
                    for r in range(options.rounds)] for k in (0, 1)]
        program, baseline = (statistics.median(times) for times in per_run)
        print("| `tarvex %s` | %.3f ms | %.3f ms | %.2f× |"
              % (" ".join(job), program, baseline, program / baseline))
    return 0


if __name__ == "__main__":
    sys.exit(main())
