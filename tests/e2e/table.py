"""The shape of an end-to-end case and the helpers that spell expected bytes.

Each cases_*.py beside this file defines CASES, a list of case(...) rows. The expected bytes are
spelled independently of the program: dos() turns a readable German text into the code page 437
bytes with CR LF line ends that the console writes.
"""
import importlib.util
import time
from dataclasses import dataclass, field
from pathlib import Path

# The frozen clock of a run, as seconds since 1970 (UTC); its low 16 bits seed the lottery.
DEFAULT_EPOCH = 1767225600  # 2026-01-01 00:00:00 UTC


def dos(text: str) -> bytes:
    """A text as the console writes it: line feeds as CR LF, letters in code page 437."""
    return text.replace("\n", "\r\n").encode("cp437")


# The closing line "\n\t" of every calculation run.
CLOSING = dos("\n\t")


def after_rows(text: str = "") -> bytes:
    """Standard error of a calculation run in one clock second: the rows' texts, the closing line."""
    return dos(text) + CLOSING


def fault_report(digits: str, kind_text: str) -> bytes:
    """The raw floating-point fault report (already CR LF, no translation)."""
    return ("\r\nLaufzeitfehler M61" + digits + ": MATH\r\n- Gleitkomma-Fehler: " + kind_text
            + "\r\n").encode("cp437")


OVERFLOW_REPORT = fault_report("04", "Überlauf")
INVALID_REPORT = fault_report("01", "ungültig")

# The power function's report: raw bytes on standard error, before the result.
DOMAIN_REPORT = b"pow: DOMAIN error\r\n"

USAGE_STDOUT = b"\a"
USAGE_STDERR = dos("\nSyntax: tarvex Zahl1 (+, -, *, /, ...) Zahl2"
                   "\noder  : tarvex Zahl [f][!], tarvex L"
                   "\noder  : tarvex /?  für weitere Information.\n")


def epoch_with_seed(seed: int, base: int = DEFAULT_EPOCH) -> int:
    """A clock reading whose low 16 bits are the seed."""
    return (base & ~0xFFFF) + (seed & 0xFFFF)


def frozen(epoch: int = DEFAULT_EPOCH) -> str:
    """A faketime spec that holds the clock at this second for the whole run."""
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))


def stepping(step: int, epoch: int = DEFAULT_EPOCH) -> str:
    """A faketime spec whose every clock reading is `step` seconds after the one before."""
    return "@" + frozen(epoch) + " i%d.0" % step


@dataclass
class Case:
    name: str
    args: list                 # argument 1 onwards, str or bytes
    stdout: bytes = b""
    stderr: bytes = b""
    code: int = 0
    clock: str | None = field(default_factory=frozen)  # faketime spec; None runs on the real clock
    argv0: bytes | None = None  # argument 0 instead of the binary's path (real clock only)
    no_arguments: bool = False  # start with an empty vector: argc 0, no argument 0
    # "pipe", "closed", "full" (/dev/full), "broken" (reader gone), "file" (a new file),
    # "nonblocking" (a pipe with O_NONBLOCK, its reader reading at once) or "nonblocking full"
    # (the same pipe filled up, its reader draining it after a pause); or "terminal" or
    # "together": both streams on one terminal or one pipe, all bytes compared as stdout; or
    # "lone terminal": standard output alone on a terminal
    stdout_to: str = "pipe"
    stderr_to: str = "pipe"     # as stdout_to, but no terminal
    # The run's locale variables (LC_ALL, LC_CTYPE, LANG), in place of the runner's own; a value
    # is str or bytes.
    environment: dict = field(default_factory=dict)
    # What the C library must have for the expected bytes: ("charset", NAME) where iconv must
    # convert into the set, ("locale", NAME, CHARSET) where the locale's data must say the set,
    # ("no locale", NAME) where the library must refuse the locale (one that takes every name,
    # with a set of its own choice, gives other bytes), ("glyph", NAME, TEXT) where iconv must
    # convert the text into the set exactly and ("no glyph", NAME, TEXT) where it must not (the
    # libraries' sets differ: musl's EUC-JP has no ö).
    c_library: tuple = ()
    file_size_limit: int | None = None  # bytes, a multiple of 1024 (ulimit -f); None: none


def case(name, args, **fields) -> Case:
    return Case(name=name, args=list(args), **fields)


# The rows that several tables share.

def usage(name, args, **fields):
    """A call that the gate refuses: the bell, the usage screen, exit code 1, on any clock."""
    return case(name, args, stdout=USAGE_STDOUT, stderr=USAGE_STDERR, code=1, clock=None, **fields)


def writes(name, args, text, **fields):
    """A calculation run whose rows write this text on standard error."""
    return case(name, args, stderr=after_rows(text), **fields)


def result(name, args, text, **fields):
    """A result row on standard error: a tab and the number, then the closing line."""
    return writes(name, args, "\t" + text, **fields)


def invalid(name, args, **fields):
    """A run that ends with the invalid-operation fault."""
    return case(name, args, stderr=INVALID_REPORT, code=129, **fields)


def overflow(name, args, **fields):
    """A run that ends with the overflow fault."""
    return case(name, args, stderr=OVERFLOW_REPORT, code=132, **fields)


__all__ = ["Case", "case", "dos", "CLOSING", "after_rows", "fault_report", "OVERFLOW_REPORT",
           "INVALID_REPORT", "DOMAIN_REPORT", "USAGE_STDOUT", "USAGE_STDERR", "epoch_with_seed",
           "frozen", "stepping", "DEFAULT_EPOCH", "usage", "writes", "result", "invalid",
           "overflow"]


def load_cases() -> list:
    """Every row of the cases_*.py files beside this one, file by file in the order of their
    names."""
    cases = []
    for path in sorted(Path(__file__).resolve().parent.glob("cases_*.py")):
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        cases.extend(module.CASES)
    return cases
