"""The disassembly of a program's code, one instruction a row, by objdump in Intel syntax: of
TARVEX.COM from the ELF file that it is written out of (its code is 16-bit, for real mode), or of
a host program (x86-64)."""
import re
import subprocess
from dataclasses import dataclass

# The modes that objdump takes for the code: TARVEX.COM's (-m16: 32-bit code with the prefixes
# that real mode needs) and the host's.
REAL_MODE = "i8086"
HOST = ""

FUNCTION_LINE = re.compile(r"^[0-9a-f]+ <(.+)>:$")
INSTRUCTION_LINE = re.compile(r"^ *([0-9a-f]+):\t([0-9a-f ]+?) *(?:\t(.*))?$")


@dataclass
class Instruction:
    address: int
    raw: bytes
    mnemonic: str
    operands: str
    function: str  # the symbol that the instruction belongs to


def disassemble(path, mode: str = REAL_MODE, objdump: str = "objdump") -> list:
    """The instructions of the program's code sections, in address order."""
    options = ["-M", "intel," + mode if mode else "intel"]
    listing = subprocess.run([objdump, "-d", "-w"] + options + [str(path)], capture_output=True,
                             text=True, check=True).stdout
    instructions = []
    function = ""
    for line in listing.splitlines():
        named = FUNCTION_LINE.match(line)
        if named:
            function = named.group(1)
            continue
        row = INSTRUCTION_LINE.match(line)
        if row is None:
            continue
        raw = bytes.fromhex(row.group(2))
        text = (row.group(3) or "").split(None, 1)
        if not text:  # the rest of a long instruction's bytes
            instructions[-1].raw += raw
            continue
        instructions.append(Instruction(int(row.group(1), 16), raw, text[0],
                                        text[1].strip() if len(text) > 1 else "", function))
    return instructions
