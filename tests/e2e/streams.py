"""The stream modes of an end-to-end case: what the program's standard output and standard error
are connected to (a pipe, a file, /dev/full, a closed descriptor, a pipe without reader, a
non-blocking pipe, full or not; or one terminal or pipe for both), and the bytes that come back."""
import os
import pty
import select
import subprocess
import tempfile
import threading
import time
import tty
from dataclasses import dataclass, field

# Modes whose bytes come back to be compared, one stream each.
READ_BACK = ("pipe", "file", "nonblocking", "nonblocking full")

# Modes of standard output that take both streams, or standard output alone, on one device.
ONE_DEVICE = ("terminal", "together", "lone terminal")

# How long the reader of a full non-blocking pipe waits before it drains the pipe: long enough
# for the program to find the pipe full, and to spend about as much processor time where it polls
# the pipe instead of sleeping.
DRAIN_DELAY = 1.0

# The processor time that a run into a full pipe may take beyond the same run into a pipe that is
# never full, as a share of the reader's pause: a run that sleeps in its wait takes next to
# nothing more, one that polls about the whole pause. Measured against itself, so that an
# emulator's own start-up (a quarter of a second under qemu) or a slow machine is no part of it.
FULL_PIPE_CPU_SHARE = 0.25


@dataclass
class Connections:
    """What the two streams of one run are connected to."""
    popen: dict = field(default_factory=dict)     # "stdout", "stderr": what Popen takes
    to_close: list = field(default_factory=list)  # this side's ends, closed once it started
    closed: list = field(default_factory=list)    # descriptors the program starts without
    files: dict = field(default_factory=dict)     # stream: a file read back after the run
    readers: dict = field(default_factory=dict)   # stream: (thread, bytes) of its reader


def into_full_pipe(c) -> bool:
    return "nonblocking full" in (c.stdout_to, c.stderr_to)


def into_nonblocking_pipe(c) -> bool:
    return bool({"nonblocking", "nonblocking full"} & {c.stdout_to, c.stderr_to})


def to_pipe(k: Connections, name: str, fd: int):
    k.popen[name] = subprocess.PIPE


def to_full_device(k: Connections, name: str, fd: int):
    handle = open("/dev/full", "wb")
    k.to_close.append(handle)
    k.popen[name] = handle


def to_pipe_without_reader(k: Connections, name: str, fd: int):
    reader, writer = os.pipe()
    os.close(reader)
    k.to_close.append(os.fdopen(writer, "wb"))
    k.popen[name] = writer


def to_closed_descriptor(k: Connections, name: str, fd: int):
    k.closed.append(fd)
    k.popen[name] = None


def to_file(k: Connections, name: str, fd: int):
    k.files[name] = tempfile.TemporaryFile()
    k.popen[name] = k.files[name]


def to_nonblocking_pipe(k: Connections, name: str, fd: int, full: bool = False):
    reader, writer, filled = nonblocking_pipe(full)
    k.readers[name] = start_reader(reader, DRAIN_DELAY if full else 0, filled)
    k.to_close.append(os.fdopen(writer, "wb"))
    k.popen[name] = writer


def to_full_nonblocking_pipe(k: Connections, name: str, fd: int):
    to_nonblocking_pipe(k, name, fd, full=True)


# Each mode of one stream (Case.stdout_to, Case.stderr_to) with what connects it.
CONNECT = {
    "pipe": to_pipe,
    "full": to_full_device,
    "broken": to_pipe_without_reader,
    "closed": to_closed_descriptor,
    "file": to_file,
    "nonblocking": to_nonblocking_pipe,
    "nonblocking full": to_full_nonblocking_pipe,
}


def connections_of(c) -> Connections:
    k = Connections()
    for name, fd, mode in (("stdout", 1, c.stdout_to), ("stderr", 2, c.stderr_to)):
        if mode not in CONNECT:
            raise ValueError("unknown stream mode " + mode)
        CONNECT[mode](k, name, fd)
    return k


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


def through_shell(c, k: Connections, command, executable, env):
    """A shell closes the descriptors or sets the file-size limit and then becomes the program:
    no code runs in the forked child of this (threaded) runner. Argument 0 goes as the command's
    first word (bash's exec -a), the program as the second. Returns the command and executable."""
    argument_zero = command[0]
    if executable is not None:
        command = [executable] + command[1:]
    # The clock library goes to the program alone: preloaded into the shell too, it would share
    # its clock with the program, which a program of another width cannot read.
    preload = env.pop("LD_PRELOAD", "")
    limit = ""
    if c.file_size_limit is not None:
        assert c.file_size_limit % 1024 == 0, "bash's ulimit -f counts blocks of 1024 bytes"
        limit = "ulimit -f %d; " % (c.file_size_limit // 1024)
    script = (limit + 'if [ -n "$1" ]; then export LD_PRELOAD="$1"; fi; name="$2"; shift 2; '
              'exec -a "$name" "$@" ' + " ".join("%d>&-" % fd for fd in k.closed))
    return ["bash", "-c", script, "bash", preload, argument_zero] + command, None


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


def received_bytes(c, k: Connections, process, count_cpu: bool):
    """Both streams' bytes once the program ended, and its processor time where it wrote into a
    non-blocking pipe, full or not (else None): (stdout, stderr, cpu)."""
    cpu = None
    if into_nonblocking_pipe(c) and count_cpu:
        data, cpu = wait_counting_cpu(process, timeout=120)
        out, err = (data, None) if process.stdout is not None else (None, data)
    else:
        out, err = process.communicate(timeout=120)
    received = {"stdout": out or b"", "stderr": err or b""}
    for name, handle in k.files.items():
        handle.seek(0)
        received[name] = handle.read()
        handle.close()
    for name, (thread, bytes_read) in k.readers.items():
        thread.join(timeout=120)
        received[name] = bytes_read[0] if bytes_read else b""
    return received["stdout"], received["stderr"], cpu


def run_on_two_streams(c, command, executable, env, kept=(), count_cpu=True):
    """Each stream in its own mode: (stdout, stderr, exit code, pid, processor time or None)."""
    k = connections_of(c)
    if k.closed or c.file_size_limit is not None:
        command, executable = through_shell(c, k, command, executable, env)
    process = subprocess.Popen(command, executable=executable, env=env,
                               stdin=subprocess.DEVNULL,
                               stdout=k.popen["stdout"], stderr=k.popen["stderr"],
                               pass_fds=kept)
    for handle in k.to_close:
        handle.close()
    out, err, cpu = received_bytes(c, k, process, count_cpu)
    return out, err, process.returncode, process.pid, cpu


def read_to_end(reader: int) -> bytes:
    """What arrives at the reading end until every writer has gone (or a minute passes)."""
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
    return received


def run_on_one_device(c, command, executable, env, kept=()):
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
    received = read_to_end(reader)
    err = process.stderr.read() if lone else b""
    if lone:
        process.stderr.close()
    return received, err, process.wait(timeout=60), process.pid, None
