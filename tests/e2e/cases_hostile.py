"""Hostile environments: closed, full and broken outputs on every kind of run, an argument vector
without argument 0, the longest arguments the system passes, every byte in operands and in
argument 0, and format directives in argument 0. Each ends with its own exit code and no signal."""
from table import *  # noqa: F401,F403
from cases_front import help_stderr

# Linux passes one argument of at most 128 KiB including its terminating NUL (MAX_ARG_STRLEN).
LONGEST = 128 * 1024 - 1


# Every kind of run against every way an output can fail: what the other stream receives, and
# the exit code, stay as they are.
CASES = []
for failing in ("closed", "full", "broken"):
    on_stdout = dict(stdout_to=failing)
    on_stderr = dict(stderr_to=failing)
    on_both = dict(stdout_to=failing, stderr_to=failing)
    CASES += [
        usage("hostile: usage, standard output " + failing, [], **on_stdout),
        usage("hostile: usage, standard error " + failing, [], **on_stderr),
        usage("hostile: usage, both " + failing, [], **on_both),
        case("hostile: help, standard output " + failing, ["/?"], stderr=help_stderr(b"tarvex"),
             code=2, clock=None, argv0=b"tarvex", **on_stdout),
        case("hostile: help, both " + failing, ["/?"], code=2, clock=None, **on_both),
        case("hostile: sum, standard output " + failing, ["3", "+", "4"],
             stderr=after_rows("\t7.00"), **on_stdout),
        case("hostile: sum, standard error " + failing, ["3", "+", "4"], **on_stderr),
        case("hostile: root, standard output " + failing, ["3", "::", "27"], stderr=CLOSING,
             **on_stdout),
        case("hostile: root, standard error " + failing, ["3", "::", "27"],
             stdout=dos("\t3.0000"), **on_stderr),
        case("hostile: root's report, standard output " + failing, ["2", "::", "-8"],
             stderr=DOMAIN_REPORT + CLOSING, **on_stdout),
        case("hostile: root's report, standard error " + failing, ["2", "::", "-8"],
             stdout=dos("\t0.0000"), **on_stderr),
        case("hostile: power's report, standard error " + failing, ["-8", "**", "0.5"],
             **on_stderr),
        case("hostile: lottery, both " + failing, ["L"], **on_both),
        case("hostile: overflow fault, standard error " + failing, ["1e39", "+", "1"], code=132,
             **on_stderr),
        case("hostile: invalid fault, both " + failing, ["1e400", "-", "1e400"], code=129,
             **on_both),
        case("hostile: reciprocal fault, standard output " + failing, ["1e-310", "::", "4"],
             stderr=OVERFLOW_REPORT, code=132, **on_stdout),
        case("hostile: no argument 0, both " + failing, [], code=1, clock=None, no_arguments=True,
             **on_both),
    ]

# The longest arguments that the system passes, as argument 0 and as operands.
long_path = b"/" + b"x" * (LONGEST - 1)
CASES += [
    case("hostile: longest argument 0 in the help", ["/?"], stderr=help_stderr(long_path), code=2,
         clock=None, argv0=long_path),
    usage("hostile: longest argument 0 in the usage", [], argv0=long_path),
    result("hostile: longest operand, all digits, gives infinity", ["9" * LONGEST, "+", "1"],
           "1.#INF"),
    case("hostile: longest operand times zero", ["1" * LONGEST, "*", "0"], stderr=INVALID_REPORT,
         code=129),
    result("hostile: longest operand, a tiny fraction", ["0." + "0" * (LONGEST - 3) + "1", "+", "1"],
           "1.00"),
    result("hostile: longest operand, blanks before the digit", [" " * (LONGEST - 1) + "7", "-", "2"],
           "5.00"),
    result("hostile: longest operand, digits after a point", ["2." + "5" * (LONGEST - 2), "*", "2"],
           "5.11"),
    case("hostile: three longest operands, infinity over infinity",
         ["1" * LONGEST, "/", "1" * LONGEST, "1" * LONGEST], stderr=INVALID_REPORT, code=129),
    result("hostile: longest count, leading zeros", ["0" * (LONGEST - 1) + "5", "!"], "120"),
    case("hostile: longest count saturates", ["1" * LONGEST, "f"],
         stderr=after_rows("\t Fibunacci-Zahlen nur bis einschließlich 30 !")),
    case("hostile: longest operator text matches no row", ["3", "+" * LONGEST, "4"], stderr=CLOSING),
    result("hostile: longest exponent", ["1", "**", "1" * LONGEST], "1.0000"),
]


def operand_with_lead(byte: int) -> str:
    """The sum's text for the operand byte + "9" and 0, read by the decimal conversion's rules."""
    lead = bytes([byte])
    if lead in b"\t\n\v\f\r +":
        return "9.00"
    if lead == b"-":
        return "-9.00"
    if lead == b".":
        return "0.90"
    if lead.isdigit():
        return "%d.00" % int(lead.decode() + "9")
    return "0.00"


def factorial_with_lead(byte: int) -> str:
    """The factorial's text for the count byte + "4", read by the count's rules."""
    lead = bytes([byte])
    if lead in b"\t +":
        count = 4
    elif lead.isdigit():
        count = int(lead.decode() + "4")
    else:
        count = 0  # no number, or a negative count clamped to 0
    if count > 22:
        return "\t Fakultät nur bis einschließlich 22 !"
    product = 1
    for factor in range(2, count + 1):
        product *= factor
    return "\t%d" % product


# Every byte from 0x01 to 0xFF before the digits of an operand and of a count.
CASES += [
    case("hostile: operand byte 0x%02X" % b, [bytes([b]) + b"9", "+", "0"],
         stderr=after_rows("\t" + operand_with_lead(b)))
    for b in range(1, 256)
]
CASES += [
    case("hostile: count byte 0x%02X" % b, [bytes([b]) + b"4", "!"],
         stderr=after_rows(factorial_with_lead(b)))
    for b in range(1, 256)
]
every_byte = bytes(range(1, 256))
CASES += [
    result("hostile: every byte after the digits", [b"7" + every_byte, "*", b"2" + every_byte], "14.00"),
    result("hostile: every byte as an operand", [every_byte, "+", every_byte], "0.00"),
    case("hostile: every byte as the operator", ["3", every_byte, "4"], stderr=CLOSING),
    case("hostile: every byte in argument 0", ["/?"],
         stderr=help_stderr(every_byte.replace(b"\n", b"\r\n")), code=2, clock=None,
         argv0=every_byte),
]

# Argument 0 is text, never a format: each directive comes out as its own characters.
CASES += [
    case("hostile: %r in argument 0" % directive, ["/?"], stderr=help_stderr(directive), code=2,
         clock=None, argv0=directive)
    for directive in (b"%n", b"%s", b"%%", b"%n%n%n%n%n%n%n%n", b"%s%s%s%s%s%s%s%s%s%s",
                      b"%999999999d%.999999999f", b"%*.*s%1$s%hhn")
]
