#!/usr/bin/env python3
"""Reads the entry of TARVEX.COM from the linked program's disassembly and fails where an
instruction comes before the entry's checks that the machine they refuse could not run: up to
processor_checked only the 8086's instructions, then the 286's SMSW, and the x87's FNINIT and
FNSTSW AX after that SMSW (the coprocessor's check reads CR0 first); no instruction of a 386 (an
operand- or address-size prefix, FS or GS) and no branch out of the entry before entry_checked.

usage: entry_instructions.py [--objdump OBJDUMP] [--nm NM] PROGRAM.elf
"""
import argparse
import re
import subprocess
import sys

# The prefixes an 8086 has (segments ES, CS, SS, DS; LOCK, REPNE, REP) and the 386's own.
PREFIXES_8086 = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}
PREFIXES_386 = {0x64: "segment FS", 0x65: "segment GS", 0x66: "operand-size prefix",
                0x67: "address-size prefix"}
# One-byte opcodes that the 186 and 286 added: PUSHA, POPA, BOUND, ARPL, PUSH immediate, IMUL
# immediate, INS, OUTS, shifts by an immediate, ENTER, LEAVE.
OPCODES_AFTER_8086 = set(range(0x60, 0x64)) | set(range(0x68, 0x70)) | {0xC0, 0xC1, 0xC8, 0xC9}
X87_ESCAPES = set(range(0xD8, 0xE0))
FWAIT = 0x9B
SMSW = (0x0F, 0x01, 4)  # 0F 01 /4
# The coprocessor's check itself: FNINIT, FNSTSW AX.
X87_OF_THE_CHECK = {(0xDB, 0xE3): "fninit", (0xDF, 0xE0): "fnstsw %ax"}
BRANCH = re.compile(r"^(j[a-z]+|call[a-z]*|loop[a-z]*)\s+(?:0x)?([0-9a-f]+)\b")
INDIRECT_OR_FAR = re.compile(r"^(l?jmp|l?call)[a-z]*\s+(\*|\$)")


def instructions(objdump, program, start, stop, binary=False):
    """[(address, bytes, text)] of the 16-bit disassembly from start to stop."""
    command = [objdump, "-m", "i8086", "--insn-width=16", "--start-address=%d" % start,
               "--stop-address=%d" % stop]
    command += ["-D", "-b", "binary", "--adjust-vma=0x100"] if binary else ["-d"]
    listing = subprocess.run(command + [program], capture_output=True, text=True, check=True)
    found = []
    for line in listing.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) < 3 or not re.fullmatch(r"\s*[0-9a-f]+:", parts[0]):
            continue
        found.append((int(parts[0].strip()[:-1], 16), bytes.fromhex(parts[1]),
                      " ".join(parts[2].split())))
    return found


def faults_of(listing, entry, processor_checked, entry_checked):
    """What comes before entry_checked that the machines the checks refuse cannot run."""
    faults = []
    smsw_seen = False
    for address, code, text in listing:
        if address >= entry_checked:
            break
        where = "%#x %s (%s)" % (address, text, code.hex(" "))
        rest = code
        while rest and rest[0] in PREFIXES_8086:
            rest = rest[1:]
        if rest and rest[0] in PREFIXES_386:
            faults.append("%s: a 386's %s" % (where, PREFIXES_386[rest[0]]))
            continue
        opcode = rest[0] if rest else None
        if opcode == 0x0F:
            if len(rest) >= 3 and (rest[0], rest[1], rest[2] >> 3 & 7) == SMSW:
                if address < processor_checked:
                    faults.append("%s: a 286's SMSW before the processor's check" % where)
                smsw_seen = True
            else:
                faults.append("%s: not an instruction of the 8086" % where)
            continue
        if opcode in OPCODES_AFTER_8086:
            faults.append("%s: not an instruction of the 8086" % where)
            continue
        if opcode in X87_ESCAPES or opcode == FWAIT:
            if tuple(rest[:2]) not in X87_OF_THE_CHECK:
                faults.append("%s: an x87 instruction that is not the coprocessor's check"
                              % where)
            elif address < processor_checked or not smsw_seen:
                faults.append("%s: an x87 instruction before the check of CR0 (SMSW)" % where)
            continue
        if INDIRECT_OR_FAR.match(text):
            faults.append("%s: a branch that the listing cannot follow" % where)
            continue
        branch = BRANCH.match(text)
        if branch:
            target = int(branch.group(2), 16)
            if not entry <= target <= entry_checked:
                faults.append("%s: a branch out of the entry's checks" % where)
    return faults


def symbols(nm, program):
    listing = subprocess.run([nm, program], capture_output=True, text=True, check=True).stdout
    return {fields[2]: int(fields[0], 16) for fields in map(str.split, listing.splitlines())
            if len(fields) == 3}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("program")
    options = parser.parse_args()
    names = symbols(options.nm, options.program)
    missing = [n for n in ("program_entry", "processor_checked", "entry_checked") if n not in names]
    if missing:
        print("%s has no symbol %s" % (options.program, ", ".join(missing)))
        return 1
    entry, checked = names["program_entry"], names["entry_checked"]
    listing = instructions(options.objdump, options.program, entry, checked)
    faults = faults_of(listing, entry, names["processor_checked"], checked)
    for fault in faults:
        print("FAIL", fault)
    print("the entry's checks: %d instructions, %d bytes, %d faults"
          % (len(listing), checked - entry, len(faults)))
    return 1 if faults or not listing else 0


if __name__ == "__main__":
    sys.exit(main())
