#!/usr/bin/env python3
"""Runs TARVEX.COM in DOSBox: first the x87 probe, whose bytes must be the host processor's, then
every DOS row (the end-to-end table's rows that a DOS command line carries, and DOS's own) in one
DOSBox start through the launcher, comparing standard output, standard error and the exit code
byte for byte, and the screen and the cursor of the console rows.

usage: run_dos.py --program TARVEX.COM --launcher LAUNCH.COM --probe X87PROBE.COM
                  --host-probe PROGRAM [--test-build NAME.COM]... [--dosbox CMD] [-k SUBSTRING]
                  [--probe-only] [-v]

A test build (one that refuses at a check of its entry) runs the rows that name it. CMD is the
command that starts DOSBox (dosbox.py says how an i386 one starts, when it is not given).
"""
import argparse
import collections
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import dos_rows  # noqa: E402
from dosbox import DosboxCannotStart, dosbox_command, run_dosbox  # noqa: E402
from dos_rows import CONSOLE, FILE, READ_ONLY  # noqa: E402

RECORD = 512
PATH_FIELD = 32
CLOCK = 196
PROGRAM_NAME = 452
MOST_READINGS = (PROGRAM_NAME - CLOCK) // 8
SCREEN_BYTES = 80 * 25 * 2

# DOSBox with its window and sound drivers that need no display and no sound card, every sound
# device off, as fast as the host runs it; the drives: the work folder and the two floppy images.
CONFIG = """\
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[sblaster]
sbtype=none
oplmode=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
mididevice=none
[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled
[dos]
ems=false
umb=false
keyboardlayout=none
[autoexec]
mount c "{work}"
imgmount a "{full}" -t floppy
imgmount b "{nearly_full}" -t floppy
c:
{commands}
exit
"""


def path_field(text: str) -> bytes:
    data = text.encode("ascii")
    assert len(data) < PATH_FIELD
    return data.ljust(PATH_FIELD, b"\0")


def record_of(row, index: int, program_size: int) -> bytes:
    tail = bytes([len(row.tail)]) + row.tail + b"\r"
    out_path = err_path = ""
    if row.out[0] == FILE:
        out_path = file_name(row.out[1], "O", index)
    elif row.out[0] == CONSOLE:
        out_path = "S%04d.SCR" % index
    if row.err[0] == FILE:
        err_path = file_name(row.err[1], "E", index)
    if row.out[0] == READ_ONLY:
        out_path = "R%04d.TXT" % index
    if row.err[0] == READ_ONLY:
        err_path = "R%04d.TXT" % index
    if row.script is not None:
        readings, scripted = b"".join(dos_rows.reading(second) for second in row.script), 1
    else:
        readings, scripted = dos_rows.readings_of(row.clock), 0
    count = len(readings) // 8
    assert 1 <= count <= MOST_READINGS
    data = (tail.ljust(128, b"\0") + bytes([row.out[0], row.err[0], count, scripted])
            + path_field(out_path) + path_field(err_path) + readings)
    block = row.block(program_size) if callable(row.block) else row.block
    data = (data.ljust(PROGRAM_NAME, b"\0") + path_field(row.program or "")
            + struct.pack("<HB", block, row.grows))
    return data.ljust(RECORD, b"\0")


def file_name(drive: str, kind: str, index: int) -> str:
    if drive == "NUL":
        return "NUL"
    return drive + "%s%04d.TXT" % (kind, index)


def disk_image(path: Path, room: int):
    """A 1.44 MB floppy image of 512-byte clusters with `room` bytes free."""
    subprocess.run(["mformat", "-C", "-i", str(path), "-f", "1440", "-c", "1", "::"], check=True)
    listing = subprocess.run(["mdir", "-i", str(path), "::"], capture_output=True, text=True)
    free = int(re.search(r"([0-9 ]+) bytes free", listing.stdout).group(1).replace(" ", ""))
    filler = path.with_suffix(".fill")
    filler.write_bytes(b"\xF6" * (free - room))
    subprocess.run(["mcopy", "-i", str(path), str(filler), "::FILL.BIN"], check=True)
    filler.unlink()


def from_image(image: Path, name: str) -> bytes:
    got = subprocess.run(["mtype", "-i", str(image), "::" + name], capture_output=True)
    return got.stdout if got.returncode == 0 else b"<no file>"


def show(data: bytes) -> str:
    text = repr(data)
    return text if len(text) <= 400 else text[:200] + " ... " + text[-200:]


def run_in_dosbox(options, work: Path, commands: list):
    config = work / "dosbox.conf"
    config.write_text(CONFIG.format(work=work, full=work / "full.img",
                                    nearly_full=work / "nearly.img",
                                    commands="\n".join(commands)))
    command = shlex.split(options.dosbox) if options.dosbox else dosbox_command()
    return run_dosbox(command, config, work, timeout=600)


def probe_problem(options, work: Path, run):
    """Why this DOSBox's x87 cannot run the rows, or None."""
    expected = subprocess.run([options.host_probe], capture_output=True, check=True).stdout
    result = work / "X87PROBE.BIN"
    if not result.exists():
        return "it wrote no results: DOSBox ran no program (exit code %d):\n%s" % (
            run.returncode, (run.stdout + run.stderr).decode("latin-1")[-2000:])
    got = result.read_bytes()
    if got == expected:
        return None
    differing = [i for i in range(min(len(got), len(expected))) if got[i] != expected[i]]
    return ("this DOSBox's x87 differs from the processor's in %d of %d bytes (the first at "
            "byte %d)%s: it does not compute in the x87's precision, rounding and flags (as the "
            "amd64 build of DOSBox does; Debian's i386 build, dosbox:i386, computes them right)."
            % (len(differing) + abs(len(got) - len(expected)), len(expected),
               differing[0] if differing else min(len(got), len(expected)),
               "" if len(got) == len(expected) else ", %d bytes instead of %d" % (
                   len(got), len(expected))))


def problems_of(row, index, work: Path, exit_record: bytes):
    code, ending, date_readings, time_readings = exit_record
    problems = []
    if ending == 0xFF:
        return ["DOS could not start the program: error %d" % code]
    if ending != 0:
        problems.append("ended by DOS (kind %d), not by its exit" % ending)
    if code != row.code:
        problems.append("exit code: expected %d, got %d" % (row.code, code))

    def compare(what, mode, kind, expected):
        if mode[0] != FILE or mode[1] == "NUL":
            return
        name = "%s%04d.TXT" % (kind, index)
        if mode[1] == dos_rows.FULL_DRIVE:
            got, expected = from_image(work / "full.img", name), b""
        elif mode[1] == dos_rows.NEARLY_FULL_DRIVE:
            got = from_image(work / "nearly.img", name)
        else:
            got = (work / name).read_bytes() if (work / name).exists() else b"<no file>"
        if got != expected:
            problems.append("%s\n    expected %s\n    got      %s" % (what, show(expected),
                                                                      show(got)))

    if READ_ONLY in (row.out[0], row.err[0]):
        got = (work / ("R%04d.TXT" % index)).read_bytes()
        if got != dos_rows.READ_ONLY_TEXT:
            problems.append("the file for reading only\n    expected %s\n    got      %s"
                            % (show(dos_rows.READ_ONLY_TEXT), show(got)))
    compare("stdout", row.out, "O", row.stdout)
    compare("stderr", row.err, "E", row.stderr)
    if row.screen is not None:
        dump = (work / ("S%04d.SCR" % index)).read_bytes()
        lines = [dump[r * 160:(r + 1) * 160:2] for r in range(25)]
        cursor = (dump[SCREEN_BYTES], dump[SCREEN_BYTES + 1])
        for r, (want, got) in enumerate(zip(row.screen, lines)):
            if want != got:
                problems.append("screen row %d\n    expected %s\n    got      %s"
                                % (r, show(want.rstrip()), show(got.rstrip())))
        if cursor != row.cursor:
            problems.append("cursor (column, row): expected %s, got %s" % (row.cursor, cursor))
    if problems:
        problems.append("(the program read the date %d and the time %d times)"
                        % (date_readings, time_readings))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--host-probe", required=True)
    parser.add_argument("--test-build", action="append", default=[])
    parser.add_argument("--dosbox", default="")
    parser.add_argument("-k", dest="filter", default="")
    parser.add_argument("--probe-only", action="store_true")
    parser.add_argument("-v", dest="verbose", action="store_true")
    options = parser.parse_args()

    rows, left_out, table_size = dos_rows.table_rows()
    test_builds = {Path(build).name: build for build in options.test_build}

    def has_program(row):
        return row.program is None or row.program in test_builds

    without_build = [row for row in dos_rows.DOS_ROWS if not has_program(row)]
    rows = [row for row in rows + dos_rows.DOS_ROWS
            if options.filter in row.name and has_program(row)]
    with tempfile.TemporaryDirectory(prefix="tarvex-dos-") as folder:
        work = Path(folder)
        shutil.copy(options.probe, work / "X87PROBE.COM")
        commands = ["X87PROBE.COM"]
        if not options.probe_only:
            shutil.copy(options.program, work / "TARVEX.COM")
            for name, build in test_builds.items():
                shutil.copy(build, work / name)
            shutil.copy(options.launcher, work / "LAUNCH.COM")
            header = path_field(dos_rows.PROGRAM_PATH.decode("ascii")).ljust(RECORD, b"\0")
            (work / "CASES.BIN").write_bytes(header + b"".join(
                record_of(row, i, Path(options.program).stat().st_size)
                for i, row in enumerate(rows, 1)))
            for i, row in enumerate(rows, 1):
                if READ_ONLY in (row.out[0], row.err[0]):
                    (work / ("R%04d.TXT" % i)).write_bytes(dos_rows.READ_ONLY_TEXT)
            commands.append("LAUNCH.COM")
        disk_image(work / "full.img", 0)
        disk_image(work / "nearly.img", dos_rows.NEARLY_FULL_ROOM)
        try:
            run = run_in_dosbox(options, work, commands)
        except DosboxCannotStart as why:
            print("FAIL %s" % why)
            return 1
        problem = probe_problem(options, work, run)
        if problem:
            print("x87 probe: %s\nThe DOS rows are not run." % problem)
            return 1
        print("x87 probe: this DOSBox computes as the processor does")
        if options.probe_only:
            return 0
        exits = (work / "EXITS.BIN").read_bytes() if (work / "EXITS.BIN").exists() else b""
        passed = failed = 0
        for i, row in enumerate(rows, 1):
            if 4 * i > len(exits):
                print("FAIL the launcher stopped before %s (DOSBox's exit code %d):\n%s"
                      % (row.name, run.returncode, run.stdout.decode("latin-1")[-2000:]))
                failed += len(rows) - i + 1
                break
            problems = problems_of(row, i, work, exits[4 * (i - 1):4 * i])
            if problems:
                failed += 1
                print("FAIL %s [%s]\n  %s" % (row.name, show(row.tail), "\n  ".join(problems)))
            else:
                passed += 1
    for row in without_build:
        print("not run: %s (no --test-build %s)" % (row.name, row.program))
    reasons = collections.Counter(why for _, why in left_out)
    if options.verbose:
        for name, why in left_out:
            print("not run on DOS: %s: %s" % (name, why))
    print("%d passed, %d failed; of the end-to-end table %d rows ran, %d not:"
          % (passed, failed, table_size - len(left_out), len(left_out)))
    for why, count in reasons.most_common():
        print("  %4d %s" % (count, why))
    return 1 if failed or not passed or (without_build and os.environ.get("CI")) else 0


if __name__ == "__main__":
    sys.exit(main())
