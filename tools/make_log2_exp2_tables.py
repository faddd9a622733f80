#!/usr/bin/env python3
"""Writes numeric/extended_log2_exp2_tables.h: the tables of the extended log2 and exp2.

Every value is computed with 120 decimal digits and written as an unevaluated sum high + low of
two extended values (64-bit significands, each rounded to nearest), so a table entry carries
about 128 bits. Run from the top of the source tree: python3 tools/make_log2_exp2_tables.py
"""
import decimal
from decimal import Decimal
from fractions import Fraction

decimal.getcontext().prec = 120

LOG2_INTERVALS = 256    # log2: the significand's interval [1, 2) cut into this many pieces
RECIPROCAL_SCALE = 512  # each piece's reciprocal as a whole multiple of 1/512 (at most 10 bits)
EXP2_STEPS = 64         # exp2: 2^(j/64) for j = -32..32

LN2 = Decimal(2).ln()


def rounded_to_extended(value: Fraction) -> Fraction:
    """The nearest value with a 64-bit significand (ties to even)."""
    if value == 0:
        return Fraction(0)
    sign = -1 if value < 0 else 1
    magnitude = abs(value)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    while magnitude >= Fraction(2) ** (exponent + 1):
        exponent += 1
    while magnitude < Fraction(2) ** exponent:
        exponent -= 1
    scaled = magnitude / Fraction(2) ** (exponent - 63)   # in [2^63, 2^64)
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * whole * Fraction(2) ** (exponent - 63)


def literal(value: Fraction) -> str:
    """An extended constant that holds the value exactly: significand × 2^exponent."""
    if value == 0:
        return "extended_constant(0, 0)"
    sign = "-" if value < 0 else ""
    magnitude = abs(value)
    exponent = 0
    while magnitude.denominator != 1:
        magnitude *= 2
        exponent -= 1
    whole = magnitude.numerator
    while whole % 2 == 0 and whole != 0:
        whole //= 2
        exponent += 1
    assert whole.bit_length() <= 64
    return "%sextended_constant(0x%X, %d)" % (sign, whole, exponent)


def pair(value: Decimal) -> str:
    exact = Fraction(value)
    high = rounded_to_extended(exact)
    low = rounded_to_extended(exact - high)
    return "{%s, %s}" % (literal(high), literal(low))


def log2_rows():
    rows = []
    largest_reduced = Fraction(0)
    for i in range(LOG2_INTERVALS):
        left = 1 + Fraction(i, LOG2_INTERVALS)
        right = 1 + Fraction(i + 1, LOG2_INTERVALS)
        centre = (left + right) / 2
        # The first piece keeps the reciprocal 1, so log2 of 1 and of 2^k comes out exactly 0 and k.
        scaled = RECIPROCAL_SCALE if i == 0 else round(RECIPROCAL_SCALE / centre)
        reciprocal = Fraction(scaled, RECIPROCAL_SCALE)
        largest_reduced = max(largest_reduced, abs(left * reciprocal - 1), abs(right * reciprocal - 1))
        minus_log2 = (Decimal(RECIPROCAL_SCALE) / Decimal(scaled)).ln() / LN2
        rows.append("    {%s, %s}," % (literal(reciprocal), pair(minus_log2)))
    assert largest_reduced <= Fraction(1, 256), float(largest_reduced)
    return rows


def exp2_rows():
    rows = []
    for j in range(-EXP2_STEPS // 2, EXP2_STEPS // 2 + 1):
        rows.append("    %s," % pair((Decimal(j) / EXP2_STEPS * LN2).exp()))
    return rows


def main():
    lines = [
        "// Tables of the extended log2 and exp2, written by tools/make_log2_exp2_tables.py; do not edit.",
        "#pragma once",
        "",
        '#include "numeric/extended_pair.h"',
        "",
        "namespace log2_exp2_tables {",
        "",
        "// log2: the significand's interval [1, 2) in %d pieces; per piece a reciprocal c of at most"
        % LOG2_INTERVALS,
        "// 10 bits, so that m·c − 1 is exact, and −log2 c as high + low.",
        "inline constexpr int log2_pieces = %d;" % LOG2_INTERVALS,
        "struct log2_piece {",
        "  extended reciprocal;",
        "  extended_pair minus_log2_of_reciprocal;",
        "};",
        "inline constexpr log2_piece log2_table[log2_pieces] = {",
        *log2_rows(),
        "};",
        "",
        "// exp2: 2^(j/%d) as high + low for j = %d..%d, at index j + %d."
        % (EXP2_STEPS, -EXP2_STEPS // 2, EXP2_STEPS // 2, EXP2_STEPS // 2),
        "inline constexpr int exp2_steps = %d;" % EXP2_STEPS,
        "inline constexpr extended_pair exp2_table[exp2_steps + 1] = {",
        *exp2_rows(),
        "};",
        "",
        "// ln 2 and log2 e as high + low.",
        "inline constexpr extended_pair ln2 = %s;" % pair(LN2),
        "inline constexpr extended_pair log2_e = %s;" % pair(1 / LN2),
        "",
        "}  // namespace log2_exp2_tables",
        "",
    ]
    with open("numeric/extended_log2_exp2_tables.h", "w") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
