"""The four basic operations: results with two decimals, the refusal of a zero divisor, the faults."""
from table import *  # noqa: F401,F403


def refused(name, args):
    return writes(name, args, "Nicht definiert")


CASES = [
    # The four operations, both division operators.
    result("sum", ["3", "+", "4"], "7.00"),
    result("difference", ["7", "-", "10"], "-3.00"),
    result("product", ["2.5", "*", "4"], "10.00"),
    result("quotient", ["-7", ":", "2"], "-3.50"),
    result("quotient with slash", ["1", "/", "3"], "0.33"),
    result("quotient of two thirds", ["2", ":", "3"], "0.67"),

    # Single-precision operands, results held in double precision.
    result("single: 0.1 + 0.2", ["0.1", "+", "0.2"], "0.30"),
    result("single: 2^24 + 1 narrows to 2^24", ["16777217", "+", "0"], "16777216.00"),
    result("single: the sum leaves single precision", ["16777216", "+", "1"], "16777217.00"),
    result("single: exact product of two 24-bit values", ["16777215", "*", "16777215"],
           "281474943156225.00"),
    result("single: nearest to 1e20, 16 digits", ["1e20", "+", "0"], "100000002004087700000.00"),
    result("single: nearest to 1e16", ["1e16", "+", "0"], "10000000272564220.00"),
    result("single: the largest", ["3.4028235e38", "+", "0"],
           "340282346638528900000000000000000000000.00"),
    result("single: sum beyond the single range", ["3e38", "+", "3e38"],
           "600000001099551200000000000000000000000.00"),
    result("single: difference beyond the single range", ["-3.4028235e38", "-", "3.4028235e38"],
           "-680564693277057700000000000000000000000.00"),
    result("single: product beyond the single range", ["3.4028235e38", "*", "3.4028235e38"],
           "115792075433823900000000000000000000000000000000000000000000000000000000000000.00"),
    result("single: divided by the smallest subnormal", ["1", ":", "1e-45"],
           "713623846352979900000000000000000000000000000.00"),
    result("single: largest quotient", ["3e38", ":", "1e-45"],
           "2140871542982269" + "0" * 68 + ".00"),
    result("single: product of two subnormals", ["1e-45", "*", "1e-45"], "0.00"),
    result("single: smallest quotient", ["1e-45", ":", "3e38"], "0.00"),

    # A half rounds up; zeros have no sign, negative values that round to zero keep it.
    result("half: 1 : 8", ["1", ":", "8"], "0.13"),
    result("half: 5 : 8", ["5", ":", "8"], "0.63"),
    result("half: 3 : 8", ["3", ":", "8"], "0.38"),
    result("half: negative", ["-1", ":", "8"], "-0.13"),
    result("zero: dividend", ["0", ":", "5"], "0.00"),
    result("zero: negative product", ["-1", "*", "0"], "0.00"),
    result("zero: difference", ["5", "-", "5"], "0.00"),
    result("zero: rounds to -0.00", ["-0.001", "+", "0"], "-0.00"),
    result("zero: tiny negative product", ["-1e-45", "*", "1"], "-0.00"),

    # A zero divisor of either sign is refused, also one that narrows to zero.
    refused("refusal: 1 : 0", ["1", ":", "0"]),
    refused("refusal: 1 / 0", ["1", "/", "0"]),
    refused("refusal: 0 : 0", ["0", ":", "0"]),
    refused("refusal: 1 : -0", ["1", ":", "-0"]),
    refused("refusal: divisor narrows to zero", ["1", ":", "1e-46"]),
    refused("refusal: infinite dividend", ["1e999", ":", "0"]),
    refused("refusal: divisor text without a number", ["1", ":", "x"]),

    # Infinite operands: results and the invalid operations.
    result("infinity: sum", ["1e999", "+", "1"], "1.#INF"),
    result("infinity: negative product", ["-1e999", "*", "2"], "-1.#INF"),
    result("infinity: two of one sign added", ["1e400", "+", "1e400"], "1.#INF"),
    result("infinity: two of both signs subtracted", ["-1e400", "-", "1e400"], "-1.#INF"),
    result("infinity: divided by a subnormal", ["1e400", ":", "-1e-45"], "-1.#INF"),
    result("infinity: infinite divisor", ["1", ":", "1e999"], "0.00"),
    invalid("invalid: sum of both signs", ["1e400", "+", "-1e400"]),
    invalid("invalid: difference of one sign", ["1e999", "-", "1e999"]),
    invalid("invalid: difference of negative ones", ["-1e400", "-", "-1e400"]),
    invalid("invalid: zero times infinity", ["0", "*", "1e400"]),
    invalid("invalid: infinity times zero", ["-1e400", "*", "0"]),
    invalid("invalid: quotient of two infinities", ["1e400", ":", "1e400"]),
    invalid("invalid: quotient with slash", ["-1e400", "/", "1e400"]),

    # Narrowing faults before any operation.
    overflow("overflow: first operand", ["3.4028236e38", "+", "0"]),
    overflow("overflow: before the invalid operation", ["1e39", "-", "1e400"]),
    overflow("overflow: before the refusal", ["1e39", ":", "0"]),
]
