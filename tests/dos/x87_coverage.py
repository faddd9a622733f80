#!/usr/bin/env python3
"""Holds the x87 probe to what TARVEX.COM depends on: the probe contains exactly the x87
instruction forms that the program's disassembly contains (a form the program gains fails here
until the probe covers it; one it drops, until the probe drops it), and the program reads the
status word only as the probe compares it: through FNSTSW AX and SAHF, into jumps and sets that
test the bits of STATUS_BITS_READ alone, or, as the entry asks whether an x87 answers, its low
byte right after FNINIT by TEST AL,AL (the probe's FNINIT_STATUS_BITS_READ).

usage: x87_coverage.py --program tarvex.elf --probe x87_probe_host --probe-source x87_probe.inc
                       [--objdump OBJDUMP]
"""
import argparse
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from disassembly import HOST, REAL_MODE, disassemble  # noqa: E402

MEMORY_SIZES = {"WORD": "m16", "DWORD": "m32", "QWORD": "m64", "TBYTE": "m80"}

# What SAHF puts into each flag from the status word (AH is its high byte), and the flags that
# each condition of a jump or a set tests.
STATUS_BIT_OF_FLAG = {"CF": 0x0100, "PF": 0x0400, "AF": 0x1000, "ZF": 0x4000, "SF": 0x8000}
FLAGS_OF_CONDITION = {
    "a": {"CF", "ZF"}, "nbe": {"CF", "ZF"}, "ae": {"CF"}, "nb": {"CF"}, "nc": {"CF"},
    "b": {"CF"}, "nae": {"CF"}, "c": {"CF"}, "be": {"CF", "ZF"}, "na": {"CF", "ZF"},
    "e": {"ZF"}, "z": {"ZF"}, "ne": {"ZF"}, "nz": {"ZF"},
    "p": {"PF"}, "pe": {"PF"}, "np": {"PF"}, "po": {"PF"},
    "s": {"SF"}, "ns": {"SF"}, "o": {"OF"}, "no": {"OF"},
    "l": {"SF", "OF"}, "nge": {"SF", "OF"}, "ge": {"SF", "OF"}, "nl": {"SF", "OF"},
    "le": {"ZF", "SF", "OF"}, "ng": {"ZF", "SF", "OF"}, "g": {"ZF", "SF", "OF"},
    "nle": {"ZF", "SF", "OF"},
}
CONDITIONAL = re.compile(r"^(?:j|set|cmov)(%s)$" % "|".join(FLAGS_OF_CONDITION))


def is_x87(instruction) -> bool:
    return instruction.mnemonic.startswith("f")


def x87_form(instruction) -> str:
    """The instruction's form: its mnemonic and its operands' kinds (st(i) for a register of the
    stack, mN for memory of N bits)."""
    operands = re.sub(r"st\([0-7]\)", "st(i)", instruction.operands)
    operands = re.sub(r"\b(%s) PTR [^,]*" % "|".join(MEMORY_SIZES),
                      lambda m: MEMORY_SIZES[m.group(1)], operands)
    return (instruction.mnemonic + " " + operands).strip()


def x87_forms(instructions) -> set:
    return {x87_form(i) for i in instructions if is_x87(i)}


# The entry's test of the status word that FNINIT leaves: its low byte, zero where an x87 answers.
PRESENCE_TEST = ("test", "al,al")
PRESENCE_BITS = 0x00FF


def follows_fninit(instructions, index) -> bool:
    """Whether the x87 instruction before the one at index is FNINIT."""
    before = [i for i in instructions[:index] if is_x87(i)]
    return bool(before) and before[-1].mnemonic == "fninit"


def status_reads(instructions):
    """(the status word's bits that the program reads through SAHF, those that it reads right
    after FNINIT, its reads that the probe cannot follow)."""
    bits, after_fninit, strange = 0, 0, []
    for index, instruction in enumerate(instructions):
        shown = "%x %s %s (%s)" % (instruction.address, instruction.mnemonic,
                                  instruction.operands, instruction.function)
        if instruction.mnemonic in ("fnstsw", "fstsw"):
            if instruction.operands != "ax":
                strange.append(shown + ": the status word into memory")
                continue
            after = [i for i in instructions[index + 1:index + 8]
                     if not is_x87(i) and not CONDITIONAL.match(i.mnemonic)]
            if (after and (after[0].mnemonic, after[0].operands) == PRESENCE_TEST
                    and follows_fninit(instructions, index)):
                after_fninit |= PRESENCE_BITS
            elif not after or after[0].mnemonic != "sahf":
                strange.append(shown + ": AX read by %s, not by SAHF" % (
                    after[0].mnemonic if after else "nothing in sight"))
        elif instruction.mnemonic == "sahf":
            for later in instructions[index + 1:]:
                condition = CONDITIONAL.match(later.mnemonic)
                if condition:
                    flags = FLAGS_OF_CONDITION[condition.group(1)]
                    if "OF" in flags:
                        strange.append(shown + ": then %s, which tests OF" % later.mnemonic)
                    bits |= sum(STATUS_BIT_OF_FLAG.get(flag, 0) for flag in flags)
                elif not (is_x87(later) or later.mnemonic == "mov"):
                    break
    return bits, after_fninit, strange


def probe_status_bits(source: Path, name: str) -> int:
    found = re.search(r"^%s equ (0x[0-9A-Fa-f]+)" % name, source.read_text(), re.M)
    return int(found.group(1), 16)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--probe-source", required=True)
    parser.add_argument("--objdump", default="objdump")
    options = parser.parse_args()
    program = disassemble(options.program, REAL_MODE, options.objdump)
    program_forms = x87_forms(program)
    probe_forms = x87_forms(disassemble(options.probe, HOST, options.objdump))
    problems = []
    for form in sorted(program_forms - probe_forms):
        problems.append("TARVEX.COM contains %s, which the x87 probe does not run: add it to "
                        "tests/dos/x87_probe.inc" % form)
    for form in sorted(probe_forms - program_forms):
        problems.append("the x87 probe runs %s, which TARVEX.COM does not contain: drop it from "
                        "tests/dos/x87_probe.inc" % form)
    read, read_after_fninit, strange = status_reads(program)
    problems += ["TARVEX.COM reads the status word where the probe does not look: " + s
                 for s in strange]
    for name, bits, where in [("STATUS_BITS_READ", read, "through SAHF"),
                              ("FNINIT_STATUS_BITS_READ", read_after_fninit, "after FNINIT")]:
        compared = probe_status_bits(Path(options.probe_source), name)
        if bits != compared:
            problems.append("TARVEX.COM reads the status word's bits %#06x %s, the probe "
                            "compares %#06x (%s in tests/dos/x87_probe.inc)"
                            % (bits, where, compared, name))
    print("TARVEX.COM's %d x87 instruction forms: %s" % (len(program_forms),
                                                         ", ".join(sorted(program_forms))))
    print("the status word's bits it reads: %#06x through SAHF, %#06x after FNINIT"
          % (read, read_after_fninit))
    for problem in problems:
        print("FAIL " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
