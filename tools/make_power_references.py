#!/usr/bin/env python3
"""Writes exact expected values for the power's unit test (tests/unit/power_test.cpp): the rows of
reference_powers, x ** y for bases in (1, 2) with large exponents, of near_halfway_powers, x ** y
whose exact value lies next to a halfway point of the rounding to double, and of reference_log2,
log2 x where its series is longest.

Powers of bases just above 1 magnify any error of log2 x by y: an error of one unit in the 80th
bit of log2 x moves the result by a unit in its 64th. Each power is e^(y·ln x) with 60 decimal
digits, rounded to the nearest double, and kept only where it lies farther from every halfway
point between two doubles than the power's own error bound (TIE_MARGIN), so that the power must
round it to exactly that double. Each log2 is written as high + low, two extended values.

The power rounds its extended value to double, so it rounds twice: to 64 bits, then to 53. Where
the exact power lies just beside a point at which the first rounding decides the second (half a
64-bit unit from a halfway point between two doubles), its double moves when the extended value
moves by a small fraction of a 64-bit unit: a wrong coefficient in a series does that. The rows of
near_halfway_powers lie between NEAR_HALFWAY_CLOSEST and NEAR_HALFWAY_FARTHEST of a 64-bit unit
from such a point, with exponents for which exp2's remainder is near its largest (where the
series' last terms weigh most); each row holds the exact power rounded to 64 bits, then to 53,
the power's result, and rounded to 53 bits at once, which differs where the row tells the two apart.
The power's own error before its rounding can exceed the closest rows' distance: these rows hold
the power to what it gives today, which is the exact power's rounding in every one of them.

Run from the top of the source tree: python3 tools/make_power_references.py  (prints the tables)
"""
import decimal
import math
import random
from decimal import Decimal
from fractions import Fraction

from make_log2_exp2_tables import rounded_to_extended, literal

decimal.getcontext().prec = 60

LN2 = Decimal(2).ln()

# The power's extended value before its one rounding is within 2^-64 relative from exp2's own
# rounding, plus about 2^-70 from log2's error (2^-80 relative) times |t| <= 1100: within 2^-63.
TIE_MARGIN = Fraction(1, 2 ** 63)

# Bases 1 + d with d from 2^-DEEPEST to 2^-1, ROWS_PER_DEPTH for each power of two of d.
DEEPEST = 16
ROWS_PER_DEPTH = 2
# Near-halfway rows: their distance from the deciding point, in 64-bit units, and how many.
NEAR_HALFWAY_CLOSEST = Fraction(1, 256)
NEAR_HALFWAY_FARTHEST = Fraction(1, 32)
NEAR_HALFWAY_ROWS = 16
# exp2's remainder g after its table step of 1/64 is at most 1/128: the rows take |g| above this.
LARGE_REMAINDER = 0.85 / 128
# The first log2 piece holds the significands below 1 + 2^-8; at its top its series is longest.
FIRST_PIECE_END = 2.0 ** -8
TOP_OF_FIRST_PIECE_ROWS = 8


def exact_power(x: float, y: float) -> Decimal:
    return (Decimal(y) * Decimal(x).ln()).exp()


def nearest_double_and_tie_distance(value: Decimal):
    """The double nearest to a positive normal value, and the value's relative distance from the
    nearest halfway point between two doubles."""
    exact = Fraction(value)
    rounded = float(exact)  # correctly rounded, ties to even
    ulp = Fraction(math.ulp(rounded))
    # Below a power of two the doubles stand twice as close.
    below = Fraction(rounded) - (ulp / 4 if math.frexp(rounded)[0] == 0.5 else ulp / 2)
    above = Fraction(rounded) + ulp / 2
    distance = min(abs(exact - below), abs(exact - above)) / exact
    return rounded, distance


def power_rows(generator):
    operands = [(1.002544586099346, 29534.277376561902)]  # a base in the first log2 piece
    for depth in range(1, DEEPEST + 1):
        for _ in range(ROWS_PER_DEPTH):
            x = 1 + generator.uniform(0.5, 1) * 2.0 ** -depth
            t = generator.uniform(-1000, 1000)  # the power is 2^t, inside the normal range
            operands.append((x, t / math.log2(x)))
    # Powers near the ends of the range, where y is largest.
    for _ in range(TOP_OF_FIRST_PIECE_ROWS):
        x = 1 + generator.uniform(0.75, 1) * FIRST_PIECE_END
        t = generator.choice((-1, 1)) * generator.uniform(900, 1000)
        operands.append((x, t / math.log2(x)))
    rows = []
    for x, y in operands:
        rounded, distance = nearest_double_and_tie_distance(exact_power(x, y))
        if distance > TIE_MARGIN:  # else too near a halfway point for the power's error bound
            rows.append("    {%s, %s, %s}," % (x.hex(), y.hex(), rounded.hex()))
    return rows


def rounded_twice(value: Decimal):
    """The positive normal value rounded to 64 bits, then to 53 (each to nearest, ties to even), and
    its distance in 64-bit units from the nearest point where the first rounding decides the
    second (None when the second rounding does not depend on the first near the value)."""
    exponent = math.frexp(float(value))[1] - 1
    scaled = Fraction(value) * Fraction(2) ** (63 - exponent)  # in [2^63, 2^64)
    if scaled >= 2 ** 64:  # float(value) rounded below a power of two, or above one
        exponent, scaled = exponent + 1, scaled / 2
    elif scaled < 2 ** 63:
        exponent, scaled = exponent - 1, scaled * 2
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole

    def to_53(significand_64):
        kept, dropped = divmod(significand_64, 2 ** 11)
        return kept + (dropped > 2 ** 10 or (dropped == 2 ** 10 and kept % 2 == 1))

    extended = whole + (rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1))
    rounded = math.ldexp(float(to_53(extended)), exponent - 52)
    deciding = to_53(whole) != to_53(whole + 1)  # the point whole + 1/2 decides
    return rounded, abs(rest - Fraction(1, 2)) if deciding else None


def near_halfway_row(x: float, y: float, twice: float, exact: Decimal) -> str:
    """x, y, the exact power rounded twice, and rounded once (to the nearest double)."""
    return "    {%s, %s, %s, %s}," % (x.hex(), y.hex(), twice.hex(), float(Fraction(exact)).hex())


def near_halfway_rows(generator):
    exact = exact_power(785.33, 25.75394559243)
    rows = [near_halfway_row(785.33, 25.75394559243, rounded_twice(exact)[0], exact)]
    while len(rows) < NEAR_HALFWAY_ROWS:
        x = generator.choice((1 + generator.random(), generator.uniform(2, 1000)))
        remainder = generator.choice((-1, 1)) * generator.uniform(LARGE_REMAINDER, 1 / 128)
        t = generator.randint(-1000, 1000) + generator.randint(-31, 31) / 64 + remainder
        y = t / math.log2(x)
        exact = exact_power(x, y)
        twice, distance = rounded_twice(exact)
        if distance is not None and NEAR_HALFWAY_CLOSEST <= distance <= NEAR_HALFWAY_FARTHEST:
            rows.append(near_halfway_row(x, y, twice, exact))
    return rows


def log2_rows(generator):
    # The top of the first piece, and just below 1, where log2 x is near 0 and a whole power of
    # two cancels against the last piece.
    bases = [1 + generator.uniform(0.75, 1) * FIRST_PIECE_END for _ in range(4)]
    bases += [1 + generator.uniform(0.97, 1) * FIRST_PIECE_END for _ in range(4)]
    bases += [1 - generator.uniform(0.5, 1) * FIRST_PIECE_END / 2 for _ in range(4)]
    rows = []
    for x in bases:
        exact = Fraction(Decimal(x).ln() / LN2)
        high = rounded_to_extended(exact)
        low = rounded_to_extended(exact - high)
        rows.append("    {%s, {%s, %s}}," % (x.hex(), literal(high), literal(low)))
    return rows


if __name__ == "__main__":
    generator = random.Random(20260202)
    print("reference_powers:")
    print("\n".join(power_rows(generator)))
    print("reference_log2:")
    print("\n".join(log2_rows(generator)))
    print("near_halfway_powers:")
    print("\n".join(near_halfway_rows(random.Random(20261225))))
