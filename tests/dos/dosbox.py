"""Starts DOSBox for any script: Debian's i386 build natively or under qemu-i386, as this machine
allows (tests/i386_launcher.py decides), any other build as it is; a DOSBox that cannot start is
told in one line, with what to install."""
import os
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import i386_launcher  # noqa: E402

# DOSBox's video and sound through drivers that need no display and no sound card.
HEADLESS = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
INSTALL = "dpkg --add-architecture i386 && apt-get install dosbox:i386"


class DosboxCannotStart(Exception):
    """Why DOSBox could not start, and what to install, in one line."""


def dosbox_command(dosbox: str = "dosbox") -> list:
    """The words that start DOSBox (the program's name or path): an i386 DOSBox behind the way
    that this machine starts i386 programs."""
    path = shutil.which(dosbox)
    if path is None:
        raise DosboxCannotStart("no DOSBox here (%s not found): %s" % (dosbox, INSTALL))
    if not i386_launcher.is_i386_program(path):
        return [path]
    try:
        words, _ = i386_launcher.launcher("/")
    except SystemExit as refused:
        raise DosboxCannotStart("DOSBox (%s) cannot start: %s" % (path, refused)) from None
    return words + [path]


def run_dosbox(command, config: Path, home: Path, timeout: float):
    """Runs DOSBox (its command's words, as dosbox_command gives them) on the configuration
    file, headless, with HOME in the work folder; the completed process."""
    env = dict(os.environ, HOME=str(home), **HEADLESS)
    try:
        return subprocess.run(list(command) + ["-conf", str(config), "-noconsole"], env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    except FileNotFoundError:
        raise DosboxCannotStart("DOSBox (%s) cannot start: %s not found (%s)"
                                % (shlex.join(command), command[0], INSTALL)) from None
    except OSError as error:
        raise DosboxCannotStart("DOSBox (%s) cannot start: %s; where the kernel runs no i386 "
                                "program, qemu-i386 runs Debian's i386 DOSBox (apt-get install "
                                "qemu-user; %s=1 takes it anywhere)"
                                % (shlex.join(command), error.strerror,
                                   i386_launcher.FORCE_VARIABLE)) from None
