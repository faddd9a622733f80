#!/usr/bin/env python3
"""Writes the exact expected results of powers x ** y for bases just above 1 with large exponents,
as rows of the power's unit test (tests/unit/power_test.cpp, reference_powers).

Such powers magnify any error of log2 x by y: an error of one unit in the 80th bit of log2 x moves
the result by a unit in its 64th. The reference is x ** y = e^(y·ln x) with 60 decimal digits,
rounded to the nearest double. A row is kept only where that value lies farther from every
halfway point between two doubles than the power's own error bound (TIE_MARGIN below), so that
the power must round it to exactly that double.

Run: python3 tools/make_power_references.py  (prints the rows)
"""
import decimal
import math
import random
from decimal import Decimal
from fractions import Fraction

decimal.getcontext().prec = 60

# The power's extended value before its one rounding is within 2^-64 relative from exp2's own
# rounding, plus about 2^-70 from log2's error (2^-80 relative) times |t| <= 1100: within 2^-63.
TIE_MARGIN = Fraction(1, 2 ** 63)

# Each base is 1 + d with d from 2^-DEEPEST to 2^-1, the exponent such that the power lies in the
# normal double range.
DEEPEST = 16
ROWS_PER_DEPTH = 2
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


def rows():
    generator = random.Random(20260202)
    found = [(1.002544586099346, 29534.277376561902)]  # a base in the first log2 piece
    for depth in range(1, DEEPEST + 1):
        kept = 0
        while kept < ROWS_PER_DEPTH:
            x = 1 + generator.uniform(0.5, 1) * 2.0 ** -depth
            t = generator.uniform(-1000, 1000)
            y = t / math.log2(x)
            found.append((x, y))
            kept += 1
    # The top of the first log2 piece (below 1 + 2^-8), where its series is longest, and powers
    # near the ends of the range, where y is largest.
    for _ in range(TOP_OF_FIRST_PIECE_ROWS):
        x = 1 + generator.uniform(0.75, 1) * 2.0 ** -8
        t = generator.choice((-1, 1)) * generator.uniform(900, 1000)
        found.append((x, t / math.log2(x)))
    out = []
    for x, y in found:
        value = exact_power(x, y)
        rounded, distance = nearest_double_and_tie_distance(value)
        if distance <= TIE_MARGIN:
            continue  # too near a halfway point for the power's own error bound
        out.append("    {%s, %s, %s}," % (x.hex(), y.hex(), rounded.hex()))
    return out


if __name__ == "__main__":
    print("\n".join(rows()))
