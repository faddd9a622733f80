"""The power on standard error and the root on standard output, four decimals; the domain report
of the power function; overflowing and vanishing powers; the root's reciprocal fault."""
from table import *  # noqa: F401,F403

# The largest double with four decimals: 16 digits, then zeros up to its 309 integer places.
LARGEST = "1797693134862316" + "0" * 293 + ".0000"
assert len(LARGEST) == 314

# A power's row is a result row on standard error.
power = result


def power_refused(name, args):
    return case(name, args, stderr=DOMAIN_REPORT + after_rows("\t0.0000"))


def root(name, args, text):
    return case(name, args, stdout=dos("\t" + text), stderr=CLOSING)


def root_refused(name, args):
    return case(name, args, stdout=dos("\t0.0000"), stderr=DOMAIN_REPORT + CLOSING)


# The root's reciprocal beyond the double range ends the run with the overflow fault.
reciprocal_overflow = overflow


CASES = [
    # Ordinary powers; a power that a double holds exactly comes out exact.
    power("power: 2 ** 10", ["2", "**", "10"], "1024.0000"),
    power("power: negative exponent", ["2", "**", "-1"], "0.5000"),
    power("power: square root of 2", ["2", "**", "0.5"], "1.4142"),
    power("power: 3 ** 20 exact", ["3", "**", "20"], "3486784401.0000"),
    power("power: 10 ** 22 exact", ["10", "**", "22"], "10000000000000000000000.0000"),
    power("power: 2 ** 60, 16 digits", ["2", "**", "60"], "1152921504606847000.0000"),
    power("power: smallest subnormal keeps no digit", ["2", "**", "-1074"], "0.0000"),
    # 1e24 is the double 999999999999999983222784: its 16 digits carry into a 25th place.
    power("power: 16 nines carry into a new digit", ["1e24", "**", "1"],
          "1000000000000000000000000.0000"),

    # Negative bases: whole exponents below 2^64 only.
    power("negative base: odd exponent", ["-2", "**", "3"], "-8.0000"),
    power("negative base: even exponent", ["-2", "**", "2"], "4.0000"),
    power("negative base: zero exponent", ["-2", "**", "0"], "1.0000"),
    power("negative base: odd negative exponent", ["-2", "**", "-1"], "-0.5000"),
    power("negative base: tiny odd power keeps its minus", ["-2", "**", "-1073"], "-0.0000"),
    power("zero exponent", ["5", "**", "0"], "1.0000"),
    power_refused("negative base: exponent not whole", ["-8", "**", "0.5"]),
    power_refused("negative base: exponent of 2^64 or more", ["-1", "**", "1e20"]),
    power_refused("negative base: exponent 2^64", ["-1", "**", "18446744073709551616"]),
    power("negative base: largest exponent below 2^64", ["-1", "**", "18446744073709549568"],
          "1.0000"),

    # Zero bases.
    power("zero base: positive exponent", ["0", "**", "5"], "0.0000"),
    power_refused("zero base: negative exponent", ["0", "**", "-1"]),
    power_refused("zero base: zero exponent", ["0", "**", "0"]),

    # Beyond the double range: the largest double with its sign, or zero, and no report.
    power("overflow: 10 ** 400", ["10", "**", "400"], LARGEST),
    power("overflow: negative odd power", ["-10", "**", "401"], "-" + LARGEST),
    power("overflow: -2 ** 16385", ["-2", "**", "16385"], "-" + LARGEST),
    power("overflow: negative even power", ["-10", "**", "400"], LARGEST),
    power("overflow: exponent of 1e300", ["1e300", "**", "1e300"], LARGEST),
    power("underflow: 10 ** -400", ["10", "**", "-400"], "0.0000"),

    # Infinite operands (texts beyond the double range).
    power("infinite base", ["1e999", "**", "2"], LARGEST),
    power("infinite base, negative exponent", ["1e999", "**", "-2"], "0.0000"),
    power_refused("infinite base, zero exponent", ["1e999", "**", "0"]),
    power_refused("negative infinite base", ["-1e999", "**", "2"]),
    power("infinite exponent, base above 1", ["2", "**", "1e999"], LARGEST),
    power("minus infinite exponent, base above 1", ["2", "**", "-1e999"], "0.0000"),
    # An infinite exponent gives the limit of the finite powers (as 0.5 ** 1e300 is 0).
    power("infinite exponent, base below 1", ["0.5", "**", "1e999"], "0.0000"),
    power("minus infinite exponent, base below 1", ["0.5", "**", "-1e999"], LARGEST),
    power("infinite exponent, base 1", ["1", "**", "1e999"], "1.0000"),
    power("minus infinite exponent, base 1", ["1", "**", "-1e999"], "1.0000"),
    power_refused("infinite exponent, negative base", ["-2", "**", "1e999"]),
    power_refused("infinite exponent, zero base", ["0", "**", "-1e999"]),

    # Roots: the a-th root of b, on standard output.
    root("root: square root of 16", ["2", "::", "16"], "4.0000"),
    root("root: cube root of 27", ["3", "::", "27"], "3.0000"),
    root("root: square root of 2", ["2", "::", "2"], "1.4142"),
    root("root: negative index", ["-3", "::", "8"], "0.5000"),
    root("root: index below 1", ["0.5", "::", "3"], "9.0000"),
    root("root: first root of a negative base", ["1", "::", "-27"], "-27.0000"),
    root("root: 16 nines carry into a new digit", ["1", "::", "1e24"],
         "1000000000000000000000000.0000"),
    root("root: of zero", ["2", "::", "0"], "0.0000"),
    # The exponent is 1/3 rounded to double, about 1.85e-17 below a third: 1e300 to it is 1e100
    # less 1.28e-14 of it (ln 1e300 times that), where an exponent kept at 64 bits gives 1e100.
    root("root: the index's reciprocal rounded to double", ["3", "::", "1e300"],
         "9999999999999872" + "0" * 84 + ".0000"),
    root("root: infinite index takes the exponent 0", ["1e999", "::", "8"], "1.0000"),
    root_refused("root: even root of a negative base", ["2", "::", "-8"]),
    root_refused("root: the exponent one third is not whole", ["3", "::", "-27"]),
    root_refused("root: negative index of zero", ["-2", "::", "0"]),
    root_refused("root: infinite index of zero", ["1e999", "::", "0"]),

    # Index zero: no root is taken, the index itself with two decimals.
    root("root: index zero", ["0", "::", "5"], "0.00"),
    root("root: index minus zero", ["-0", "::", "5"], "0.00"),
    root("root: index zero, no report for a negative base", ["0", "::", "-8"], "0.00"),

    # The reciprocal of the index beyond the double range: at 2^-1024 and below.
    reciprocal_overflow("reciprocal: subnormal index", ["1e-310", "::", "4"]),
    reciprocal_overflow("reciprocal: index 1e-309", ["1e-309", "::", "8"]),
    reciprocal_overflow("reciprocal: index 2^-1024", ["5.562684646268003e-309", "::", "4"]),
    reciprocal_overflow("reciprocal: index -2^-1024", ["-5.562684646268003e-309", "::", "4"]),
    reciprocal_overflow("reciprocal: smallest subnormal index", ["4.9e-324", "::", "0"]),
    # The next double above 2^-1024 has the reciprocal 2^1024 - 2^974, a double.
    root("reciprocal: just above 2^-1024", ["5.56268464626801e-309", "::", "4"], LARGEST),
    root("reciprocal: just above 2^-1024, base 1", ["5.56268464626801e-309", "::", "1"], "1.0000"),
]
