#!/usr/bin/env python3
"""The rule of entry_instructions.py on entries written out as bytes: what it must refuse and what
it must let pass. Each entry starts at 0x100; the labels are offsets from it.

usage: test_entry_instructions.py [--objdump OBJDUMP]
"""
import argparse
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from entry_instructions import faults_of, instructions  # noqa: E402

# The flags test of the 8086 and the 286, as the entry has it (26 bytes).
FLAGS_TEST = bytes.fromhex("9c 5b 89d8 25ff0f 50 9d 9c 58 2500f0 3d00f0 7400"
                           " 89d8 0d0070 50 9d 9c 58 53 9d a90070 7400")
# The coprocessor's check: INT 11h, SMSW AX, FNINIT, MOV AX,5A5Ah, FNSTSW AX.
X87_CHECK = bytes.fromhex("cd11 a802 0f01e0 a804 dbe3 b85a5a dfe0 84c0")
# The start after the checks: MOVZX ESP,SP and CALL with 32-bit operands.
START = bytes.fromhex("660fb7e4 66e800000000")

# (what, the entry's bytes, processor_checked, entry_checked, a word of each fault expected)
CASES = [
    ("the checks in their order pass", FLAGS_TEST + X87_CHECK + START,
     len(FLAGS_TEST), len(FLAGS_TEST + X87_CHECK), []),
    ("the entry without checks: FNINIT first, then the 386's prefixes",
     bytes.fromhex("fc dbe3") + START, 0, 0x0D, ["CR0", "operand-size", "operand-size"]),
    ("a 386 instruction before the checks",
     bytes.fromhex("660fb7e4") + FLAGS_TEST + START, 4 + len(FLAGS_TEST),
     4 + len(FLAGS_TEST), ["operand-size"]),
    ("an address-size prefix", bytes.fromhex("678b07") + FLAGS_TEST, 3 + len(FLAGS_TEST),
     3 + len(FLAGS_TEST), ["address-size"]),
    ("FS, a 386's segment", bytes.fromhex("648b07") + FLAGS_TEST, 3 + len(FLAGS_TEST),
     3 + len(FLAGS_TEST), ["FS"]),
    ("SMSW before the processor's check", bytes.fromhex("0f01e0") + FLAGS_TEST,
     3 + len(FLAGS_TEST), 3 + len(FLAGS_TEST), ["SMSW"]),
    ("FNINIT before SMSW", FLAGS_TEST + bytes.fromhex("cd11 dbe3 0f01e0"),
     len(FLAGS_TEST), len(FLAGS_TEST) + 7, ["CR0"]),
    ("FWAIT, an x87 instruction not of the check", FLAGS_TEST + bytes.fromhex("0f01e0 9b"),
     len(FLAGS_TEST), len(FLAGS_TEST) + 4, ["not the coprocessor's"]),
    ("PUSH of an immediate, the 186's", bytes.fromhex("6a05") + FLAGS_TEST,
     2 + len(FLAGS_TEST), 2 + len(FLAGS_TEST), ["8086"]),
    ("a shift by an immediate, the 186's", bytes.fromhex("c1e004"), 3, 3, ["8086"]),
    ("MOVZX, a 0F instruction other than SMSW", bytes.fromhex("0fb6c0"), 3, 3, ["8086"]),
    ("a jump past the end of the checks", bytes.fromhex("eb10 90"), 3, 3, ["out of"]),
    ("a call of code after the checks", bytes.fromhex("e81000 90"), 4, 4, ["out of"]),
    ("an indirect jump", bytes.fromhex("ffe0"), 2, 2, ["cannot follow"]),
    ("a far jump", bytes.fromhex("ea00010000"), 5, 5, ["cannot follow"]),
    ("a jump to the end of the checks passes", bytes.fromhex("eb01 90"), 3, 3, []),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="objdump")
    options = parser.parse_args()
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for what, code, processor_checked, entry_checked, expected in CASES:
            path = Path(folder) / "entry.bin"
            path.write_bytes(code)
            listing = instructions(options.objdump, str(path), 0x100, 0x100 + len(code),
                                   binary=True)
            faults = faults_of(listing, 0x100, 0x100 + processor_checked,
                               0x100 + entry_checked)
            matched = len(faults) == len(expected) and all(
                word in fault for word, fault in zip(expected, faults))
            if not matched:
                failed += 1
                print("FAIL %s: expected faults with %s, got:\n  %s"
                      % (what, expected, "\n  ".join(faults) or "none"))
    print("%d of %d cases passed" % (len(CASES) - failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
