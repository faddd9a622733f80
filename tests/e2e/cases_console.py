"""The console's devices: glyphs on a terminal in a UTF-8 locale and bytes everywhere else, a
file at its size limit, non-blocking pipes that fill up. Each ends with its own exit code and no
signal, and loses no byte that could be delivered."""
from table import *  # noqa: F401,F403
from cases_front import help_stderr
from cases_hostile import LONGEST


def glyphs(data: bytes) -> bytes:
    """What a UTF-8 terminal receives: each code page 437 byte as its glyph's UTF-8 (Python's
    cp437 codec follows the Unicode mapping file VENDORS/MICSFT/PC/CP437.TXT)."""
    return data.decode("cp437").encode("utf-8")


def unchanged(data: bytes) -> bytes:
    return data


# Both streams on one terminal: what the screen receives, before its locale's rule.
every_byte = bytes(range(1, 256))
ON_A_TERMINAL = [
    ("help screen", ["/?"], help_stderr(b"tarvex"), 2, dict(clock=None, argv0=b"tarvex")),
    ("usage screen", [], USAGE_STDOUT + USAGE_STDERR, 1, dict(clock=None)),
    ("fault report", ["1e39", "+", "1"], OVERFLOW_REPORT, 132, {}),
    ("invalid fault report", ["1e400", "-", "1e400"], INVALID_REPORT, 129, {}),
    ("factorial refused", ["23", "!"], after_rows("\t Fakultät nur bis einschließlich 22 !"), 0, {}),
    ("Fibonacci number refused", ["31", "f"],
     after_rows("\t Fibunacci-Zahlen nur bis einschließlich 30 !"), 0, {}),
    ("root refused", ["2", "::", "-8"], DOMAIN_REPORT + dos("\t0.0000") + CLOSING, 0, {}),
    ("every byte in argument 0", ["/?"], help_stderr(every_byte.replace(b"\n", b"\r\n")), 2,
     dict(clock=None, argv0=every_byte)),
]

# The locale's rule: the first of LC_ALL, LC_CTYPE and LANG that is set decides by its
# character set.
LOCALES = [
    ("UTF-8", {"LANG": "C.UTF-8"}, glyphs),
    ("de_DE.utf8 in LC_CTYPE", {"LC_CTYPE": "de_DE.utf8", "LANG": "C"}, glyphs),
    ("C", {"LANG": "C"}, unchanged),
    ("none", {}, unchanged),
    ("C in LC_ALL over UTF-8", {"LC_ALL": "C", "LANG": "C.UTF-8"}, unchanged),
    ("ISO-8859-1", {"LANG": "de_DE.ISO-8859-1"}, unchanged),
]

CASES = [
    case("terminal, %s locale: %s" % (locale, name), args, stdout=shown(screen), code=code,
         stdout_to="terminal", environment=environment, **fields)
    for locale, environment, shown in LOCALES
    for name, args, screen, code, fields in ON_A_TERMINAL
]

# Redirected streams keep the bytes in a UTF-8 locale, even beside a terminal.
utf8 = {"LANG": "C.UTF-8"}
CASES += [
    case("terminal, UTF-8 locale: help redirected beside the terminal", ["/?"],
         stderr=help_stderr(b"tarvex"), code=2, clock=None, argv0=b"tarvex",
         stdout_to="lone terminal", environment=utf8),
    usage("terminal, UTF-8 locale: usage, standard error redirected", [],
          stdout_to="lone terminal", environment=utf8),
    case("pipe, UTF-8 locale: help", ["/?"], stderr=help_stderr(b"tarvex"), code=2, clock=None,
         argv0=b"tarvex", environment=utf8),
    case("one pipe, UTF-8 locale: fault report", ["1e39", "+", "1"], stdout=OVERFLOW_REPORT,
         code=132, stdout_to="together", environment=utf8),
    case("file, UTF-8 locale: factorial refused", ["23", "!"],
         stderr=after_rows("\t Fakultät nur bis einschließlich 22 !"), stderr_to="file",
         environment=utf8),
]

# A file at its size limit is a full disk: the writes fail, the run goes on, no signal. The
# clock library cannot start under the limit, so these run on the real clock.
at_limit = dict(file_size_limit=0, clock=None)
long_name = b"/" + b"x" * 2047
CASES += [
    case("size limit: sum, standard error to a file", ["3", "+", "4"], stderr_to="file",
         **at_limit),
    case("size limit: fault report, standard error to a file", ["1e39", "+", "1"], code=132,
         stderr_to="file", **at_limit),
    case("size limit: root's report to a file, result on standard output", ["2", "::", "-8"],
         stdout=dos("\t0.0000"), stderr_to="file", **at_limit),
    case("size limit: root's result to a file, closing line on standard error", ["3", "::", "27"],
         stderr=CLOSING, stdout_to="file", **at_limit),
    case("size limit: usage, both to files", [], code=1, stdout_to="file", stderr_to="file",
         **at_limit),
    case("size limit: help to a file of 1 KiB, its first 1024 bytes", ["/?"],
         stderr=help_stderr(long_name)[:1024], code=2, argv0=long_name, stderr_to="file",
         file_size_limit=1024, clock=None),
]

# A non-blocking pipe that is full makes the write wait, as a blocking one does: every byte
# arrives once, in order.
long_path = b"/" + b"x" * (LONGEST - 1)
CASES += [
    result("non-blocking: sum into a full pipe", ["3", "+", "4"], "7.00",
           stderr_to="nonblocking full"),
    case("non-blocking: root's result into a full pipe", ["3", "::", "27"],
         stdout=dos("\t3.0000"), stderr=CLOSING, stdout_to="nonblocking full"),
    overflow("non-blocking: fault report into a full pipe", ["1e39", "+", "1"],
             stderr_to="nonblocking full"),
    usage("non-blocking: usage, both into full pipes", [], stdout_to="nonblocking full",
          stderr_to="nonblocking full"),
]
# A long help screen outruns its reader many times over: before, one run in ten or fewer arrived
# whole.
CASES += [
    case("non-blocking: longest help into a reading pipe, run %d" % run, ["/?"],
         stderr=help_stderr(long_path), code=2, clock=None, argv0=long_path,
         stderr_to="nonblocking")
    for run in range(1, 9)
]
