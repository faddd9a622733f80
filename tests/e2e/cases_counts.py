"""The count operators "!" and "f", and the lottery draw "l" and "L" under a frozen clock."""
from table import *  # noqa: F401,F403

FACTORIAL_REFUSAL = "\t Fakultät nur bis einschließlich 22 !"
FIBONACCI_REFUSAL = "\t Fibunacci-Zahlen nur bis einschließlich 30 !"

# The last second that a signed 32-bit clock holds, and the first beyond an unsigned one.
LAST_SIGNED_32_BIT_SECOND = 2**31 - 1  # 2038-01-19 03:14:07 UTC
FIRST_SECOND_BEYOND_32_BITS = 2**32  # 2106-02-07 06:28:16 UTC


def lotto_row(*numbers) -> str:
    """The draw's row: a line feed and a tab, then each number in a field of four."""
    return "\n\t" + "".join("%4d" % n for n in numbers)


CASES = [
    # The factorial: every digit, the limit, the clamp.
    writes("factorial: 0", ["0", "!"], "\t1"),
    writes("factorial: 1", ["1", "!"], "\t1"),
    writes("factorial: 5", ["5", "!"], "\t120"),
    writes("factorial: 12", ["12", "!"], "\t479001600"),
    writes("factorial: 20", ["20", "!"], "\t2432902008176640000"),
    writes("factorial: 21, beyond 64 bits", ["21", "!"], "\t51090942171709440000"),
    writes("factorial: 22, every digit exact", ["22", "!"], "\t1124000727777607680000"),
    writes("factorial: 23 is refused", ["23", "!"], FACTORIAL_REFUSAL),
    writes("factorial: 32767 is refused", ["32767", "!"], FACTORIAL_REFUSAL),
    writes("factorial: negative clamped to 0", ["-5", "!"], "\t1"),
    # Counts beyond 16 bits saturate instead of wrapping.
    writes("factorial: 65539 saturates", ["65539", "!"], FACTORIAL_REFUSAL),
    writes("factorial: 40000 saturates", ["40000", "!"], FACTORIAL_REFUSAL),
    writes("factorial: 4294967299 saturates", ["4294967299", "!"], FACTORIAL_REFUSAL),
    writes("factorial: -40000 saturates, then clamps", ["-40000", "!"], "\t1"),
    # The count's text: no number is 0, the first other byte ends it.
    writes("factorial: no number", ["abc", "!"], "\t1"),
    writes("factorial: point ends the count", ["5.9", "!"], "\t120"),

    # The Fibonacci number.
    writes("fibonacci: 0", ["0", "f"], "\t0"),
    writes("fibonacci: 1", ["1", "f"], "\t1"),
    writes("fibonacci: 2", ["2", "f"], "\t1"),
    writes("fibonacci: 10", ["10", "f"], "\t55"),
    writes("fibonacci: 25", ["25", "f"], "\t75025"),
    writes("fibonacci: 30", ["30", "f"], "\t832040"),
    writes("fibonacci: 31 is refused", ["31", "f"], FIBONACCI_REFUSAL),
    writes("fibonacci: 32767 is refused", ["32767", "f"], FIBONACCI_REFUSAL),
    writes("fibonacci: negative clamped to 0", ["-5", "f"], "\t0"),
    writes("fibonacci: 65539 saturates", ["65539", "f"], FIBONACCI_REFUSAL),
    writes("fibonacci: 40000 saturates", ["40000", "f"], FIBONACCI_REFUSAL),
    writes("fibonacci: 32768 saturates", ["32768", "f"], FIBONACCI_REFUSAL),
    writes("fibonacci: no number", ["abc", "f"], "\t0"),

    # The lottery: the clock's low 16 bits are the seed.
    writes("lottery: seed 1", ["l"], lotto_row(11, 14, 41, 42, 44, 45),
           clock=frozen(epoch_with_seed(1))),
    writes("lottery: seed 0", ["L"], lotto_row(22, 27, 36, 37, 38, 39),
           clock=frozen(epoch_with_seed(0))),
    writes("lottery: seed 5, one redraw", ["L"], lotto_row(6, 16, 22, 25, 29, 48),
           clock=frozen(epoch_with_seed(5))),
    writes("lottery: seed 137, two redraws", ["l"], lotto_row(5, 8, 15, 17, 41, 46),
           clock=frozen(epoch_with_seed(137))),
    # All 16 bits seed: the top bit set, and every bit set.
    writes("lottery: seed 0x8001", ["L"], lotto_row(13, 23, 31, 33, 44, 47),
           clock=frozen(epoch_with_seed(0x8001))),
    writes("lottery: seed 65535", ["l"], lotto_row(4, 10, 36, 37, 46, 49),
           clock=frozen(epoch_with_seed(65535))),
    writes("lottery: 65536 seconds later, the same draw", ["l"], lotto_row(5, 8, 15, 17, 41, 46),
           clock=frozen(epoch_with_seed(137, DEFAULT_EPOCH + 0x10000))),
    # The draw reads the clock itself: its reading, the second of three, is the seed.
    case("lottery: its own clock reading", ["L"],
         stderr=dos(lotto_row(5, 8, 15, 17, 41, 46) + "\t\t\t Zeit: 2 Sek.\n") + CLOSING,
         clock=stepping(1, epoch_with_seed(137) - 1)),
    # Every row is tested: "!" reads "l" as the count 0, then the draw follows.
    writes("lottery: after the factorial row", ["l", "!"], "\t1" + lotto_row(11, 14, 41, 42, 44, 45),
           clock=frozen(epoch_with_seed(1))),
    # Needs show_sum: the sum of "L" (0) and 2 comes first, then the draw.
    writes("lottery: after the sum row (needs show_sum)", ["L", "+", "2"],
           "\t2.00" + lotto_row(22, 27, 36, 37, 38, 39), clock=frozen(epoch_with_seed(0))),

    # The clock beyond 32 bits: every target reads a 64-bit clock; the time stamp keeps its low
    # 32 bits and the seed their low 16, and the running time wraps with the time stamp.
    writes("lottery: 2038-01-19 03:14:07, the last second of a signed 32-bit clock", ["L"],
           lotto_row(4, 10, 36, 37, 46, 49), clock=frozen(LAST_SIGNED_32_BIT_SECOND)),
    writes("lottery: 2038-01-19 03:14:08, the time stamp turns negative", ["L"],
           lotto_row(22, 27, 36, 37, 38, 39), clock=frozen(LAST_SIGNED_32_BIT_SECOND + 1)),
    writes("lottery: 2040-06-01", ["L"], lotto_row(6, 8, 10, 21, 32, 44),
           clock="2040-06-01 00:00:00"),
    writes("lottery: 2106-02-07 06:28:16, beyond 32 unsigned bits", ["L"],
           lotto_row(22, 27, 36, 37, 38, 39), clock=frozen(FIRST_SECOND_BEYOND_32_BITS)),
    case("lottery: its own reading at 2038-01-19 03:14:07, the running time across 2038", ["L"],
         stderr=dos(lotto_row(4, 10, 36, 37, 46, 49) + "\t\t\t Zeit: 2 Sek.\n") + CLOSING,
         clock=stepping(1, LAST_SIGNED_32_BIT_SECOND - 1)),
    case("lottery: its own reading at 2106-02-07 06:28:15, the running time across 2106", ["L"],
         stderr=dos(lotto_row(4, 10, 36, 37, 46, 49) + "\t\t\t Zeit: 2 Sek.\n") + CLOSING,
         clock=stepping(1, FIRST_SECOND_BEYOND_32_BITS - 2)),
]
