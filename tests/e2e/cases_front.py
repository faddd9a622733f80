"""The argument gate, the two screens, the operator rows' conversions, the closing lines."""
import re
from pathlib import Path

from table import *  # noqa: F401,F403


def help_stderr(program: bytes) -> bytes:
    return (b"Mit " + program + dos(
        " können auf der DOS-Ebene kleine Rechenaufgaben"
        "\nmit 2 Zahlen durchgeführt werden."
        "\n\nFolgende Rechenoperationen sind möglich:"
        "\n\n\t Operator   durchgeführte Operation"
        "\n\n\t     +        Addition"
        "\n\t     -        Subtraktion"
        "\n\t     *        Multiplikation"
        "\n\t   : od. /    Division"
        "\n\t     **       Potenz (a hoch b) "
        "\n\t     ::       Wurzel (a. Wurzel von b)"
        "\n\t     !        Fakultät"
        "\n\t     f        Fibunacci-Zahl"
        "\n\t     l        errechnet 6 Lottozahlen"
        "\n\nSyntax: tarvex Zahl1 (+, -, ...) [Zahl2][f][!]"
        "\n\n") + MAKER_LINE + dos(
        "\nWeitere Funktionen können auf Anfrage implementiert werden." + " " * 21))


def project_version() -> str:
    """The version that the project's CMakeLists.txt gives, which the help screen shows."""
    text = (Path(__file__).resolve().parents[2] / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"^project\(tarvex VERSION ([0-9.]+) ", text, re.MULTILINE).group(1)


# The maker's line: one full 80-column row naming the program and its version.
MAKER_LINE = dos(("tarvex %s - Rechner für die Kommandozeile - (c) 2026 die tarvex-Entwickler"
                  % project_version()).ljust(80))
assert len(MAKER_LINE) == 80


def only_closing(name, args, **fields):
    return case(name, args, stderr=CLOSING, **fields)


CASES = [
    # The gate: every call that does not fit gets the usage screen.
    usage("gate: no argument", []),
    usage("gate: one number", ["5"]),
    usage("gate: operator without second number", ["3", "+"]),
    usage("gate: upper-case F is no operator", ["5", "F"]),
    usage("gate: help with an extra argument", ["/?", "x"]),
    usage("gate: lower-case lottery with an extra argument", ["l", "x"]),
    usage("gate: help text with trailing blank", ["/? "]),
    usage("gate: empty argument", [""]),
    usage("gate: argc 0, no argument 0", [], no_arguments=True),

    # The help screen: argument 0 unchanged, never used as a format.
    case("help: argument 0 as passed", ["/?"], stderr=help_stderr(b"TARVEX.EXE"), code=2,
         clock=None, argv0=b"TARVEX.EXE"),
    case("help: percent signs in argument 0", ["/?"], stderr=help_stderr(b"%s%n%d%%"), code=2,
         clock=None, argv0=b"%s%n%d%%"),
    case("help: empty argument 0", ["/?"], stderr=help_stderr(b""), code=2, clock=None, argv0=b""),
    case("help: long path in argument 0", ["/?"],
         stderr=help_stderr(b"C:\\DOS\\WERKZEUG\\" * 40 + b"TARVEX.EXE"), code=2, clock=None,
         argv0=b"C:\\DOS\\WERKZEUG\\" * 40 + b"TARVEX.EXE"),

    # Valid calls whose operator matches no row: only the closing line.
    only_closing("rows: unknown operator", ["3", "x", "4"]),
    only_closing("rows: help is no row", ["/?", "x", "3"]),
    only_closing("rows: operators are whole texts", ["3", "++", "4"]),
    only_closing("rows: five arguments, unknown operator", ["1", "?", "2", "3"]),

    # Narrowing to single precision: argument 3 first, an operand too large faults.
    case("narrowing: first operand too large", ["1e39", "+", "1"], stderr=OVERFLOW_REPORT, code=132),
    case("narrowing: second operand too large", ["1", "+", "1e39"], stderr=OVERFLOW_REPORT, code=132),
    case("narrowing: negative operand too large", ["-1e300", "*", "2"], stderr=OVERFLOW_REPORT, code=132),
    case("narrowing: both too large", ["1e39", "-", "1e39"], stderr=OVERFLOW_REPORT, code=132),
    case("narrowing: just at the bound", ["3.4028235677973366e38", ":", "1"],
         stderr=OVERFLOW_REPORT, code=132),
    case("narrowing: division with slash", ["1", "/", "-3.5e38"], stderr=OVERFLOW_REPORT, code=132),
    case("narrowing: fault ends the run before the lottery", ["L", "+", "1e39"],
         stderr=OVERFLOW_REPORT, code=132),
    # Power and root operands are not narrowed; the count rows take 16-bit counts.
    case("narrowing: none for the power", ["1e39", "**", "1"],
         stderr=after_rows("\t999999999999999900000000000000000000000.0000")),

    # The clock: the second changes during the run, is set back, stays put.
    only_closing("clock: frozen, no running time", ["3", "x", "4"], clock=frozen(0)),
    case("clock: one second passes", ["3", "x", "4"],
         stderr=dos("\t\t\t Zeit: 1 Sek.\n") + CLOSING, clock=stepping(1)),
    case("clock: many seconds pass", ["3", "x", "4"],
         stderr=dos("\t\t\t Zeit: 86400 Sek.\n") + CLOSING, clock=stepping(86400)),
    case("clock: set back during the run", ["3", "x", "4"],
         stderr=dos("\t\t\t Zeit: -5 Sek.\n") + CLOSING, clock=stepping(-5)),
]

# The console's buffering, seen where both streams meet on one device.
CASES += [
    # On a terminal every formatted write goes out when it ends: the bell before the lines (in
    # no locale, für in ASCII).
    case("console: usage screen on a terminal", [],
         stdout=USAGE_STDOUT + USAGE_STDERR.replace(dos("für"), b"fuer"), code=1, clock=None,
         stdout_to="terminal"),
    # Redirected, each stream holds its bytes until the exit writes out standard output first.
    case("console: usage screen into one pipe", [], stdout=USAGE_STDOUT + USAGE_STDERR, code=1,
         clock=None, stdout_to="together"),
    case("console: fault report into one pipe", ["1e39", "+", "1"], stdout=OVERFLOW_REPORT,
         code=132, stdout_to="together"),
]

# Writes are not tested: a closed, full or broken output changes nothing else of the run.
CASES += [
    case("hostile: usage with standard output closed", [], stderr=USAGE_STDERR, code=1,
         clock=None, stdout_to="closed"),
    case("hostile: usage with standard error closed", [], stdout=USAGE_STDOUT, code=1,
         clock=None, stderr_to="closed"),
    case("hostile: help into a full device", ["/?"], code=2, clock=None, stderr_to="full"),
    case("hostile: help into a pipe without reader", ["/?"], code=2, clock=None, stderr_to="broken"),
    case("hostile: fault report into a full device", ["1e39", "*", "0"], code=132, stderr_to="full"),
    case("hostile: closing line with standard error closed", ["3", "x", "4"], stderr_to="closed"),
]

# The power's report goes straight to the device; the root's result follows on standard output.
CASES += [
    case("console: root's report and result on a terminal", ["2", "::", "-8"],
         stdout=b"pow: DOMAIN error\r\n\t0.0000" + CLOSING, stdout_to="terminal"),
    case("console: root's report and result into one pipe", ["2", "::", "-8"],
         stdout=b"pow: DOMAIN error\r\n\t0.0000" + CLOSING, stdout_to="together"),
]
