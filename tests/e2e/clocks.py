"""The clock routes of an end-to-end case: how its frozen or stepping clock reaches the program
(libfaketime preloaded into the program, or into the clock emulator that runs it), or why it runs
on the real clock, and the shared memory that libfaketime leaves behind."""
import calendar
import os
import re
import subprocess
import sys
import time

from clock_library import FAKETIME_LIBRARY
from emulators import emulator_kind
from table import DEFAULT_EPOCH, Case, frozen, stepping

# The running-time line that a run on the real clock may write before its closing line.
RUNNING_TIME_LINE = re.compile(rb"\t\t\t Zeit: -?[0-9]+ Sek\.\r\n(?=\r\n\t$)")

# qemu reads the clock itself before its guest starts, and each of those readings moves a stepping
# clock on by a step. Its own log of the guest's calls (-strace) shows where the guest's first
# reading lands (clock_gettime, or ppc64el's time call), and a stepping case then starts that many
# steps earlier.
GUEST_CLOCK_READING = re.compile(
    rb"(?:clock_gettime(?:64)?\([^)]*\) = 0 \(\{tv_sec = |\btime\([^)]*\) = )(-?[0-9]+)")
STEPPING_CLOCK = re.compile(r"@(.+) i(-?[0-9]+)\.0")

# libfaketime keeps the state of a stepping clock in shared memory named after the process that
# made it. A process that replaces itself by exec leaves it behind, and a later process that
# inherits the number would read a stale clock from it.
SHARED_CLOCK_FILES = ("/dev/shm/faketime_shm_%d", "/dev/shm/sem.faketime_sem_%d")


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


def set_clock(env: dict, c: Case, options):
    """Puts the case's clock into the environment of the process that starts."""
    route = clock_route(c, options)
    if route is None:
        return
    env["FAKETIME"] = clock_of(c, options)
    # Into the process that starts: the program itself or the clock emulator (a guest of qemu
    # takes it through qemu's -E instead).
    if route == "emulator" or emulator_kind(options.emulator_words) != "qemu":
        env["LD_PRELOAD"] = FAKETIME_LIBRARY


def without_inherited_clock(env: dict):
    """A run under faketime (as reprotest builds) hands down its clock library and its settings,
    its shared clock among them, which would step with every process below it: a case sets its
    own clock or none."""
    for name in [name for name in env if name.startswith("FAKETIME")]:
        del env[name]
    inherited = [library for library in re.split(r"[ :]+", env.pop("LD_PRELOAD", ""))
                 if library and "libfaketime" not in library]
    if inherited:
        env["LD_PRELOAD"] = " ".join(inherited)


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
