"""A DOS command tail and the argument vector that the program's start-up splits it into: blanks
and tabs separate, double quotes group, and backslashes escape a quote as the Windows C library
reads them (2n backslashes and a quote: n backslashes and the quote groups; 2n+1: n backslashes
and a quote as a letter; other backslashes are letters; two quotes in quotes: a quote, and the
quotes end)."""

# DOS keeps a command tail of at most 126 bytes before its closing CR.
TAIL_LIMIT = 126

# Bytes that a command tail cannot carry inside an argument: NUL and CR (the tail's end).
UNCARRIED = b"\x00\r"


def split_tail(tail: bytes) -> list:
    """The arguments after argument 0."""
    arguments = []
    i = 0
    while True:
        while i < len(tail) and tail[i] in b" \t":
            i += 1
        if i >= len(tail):
            return arguments
        word = bytearray()
        quoted = False
        while i < len(tail) and (quoted or tail[i] not in b" \t"):
            if tail[i] == 0x5C:  # backslash
                run = i
                while i < len(tail) and tail[i] == 0x5C:
                    i += 1
                count = i - run
                if i < len(tail) and tail[i] == 0x22:
                    word += b"\\" * (count // 2)
                    if count % 2:
                        word.append(0x22)
                        i += 1
                else:
                    word += b"\\" * count
                continue
            if tail[i] == 0x22:
                if quoted and tail[i + 1:i + 2] == b'"':
                    word.append(0x22)  # "" in quotes: a quote, and the quotes end
                    i += 1
                    quoted = False
                else:
                    quoted = not quoted
            else:
                word.append(tail[i])
            i += 1
        arguments.append(bytes(word))


def spell_argument(argument: bytes) -> bytes:
    """The argument as the tail spells it: as it stands where nothing in it separates or
    groups, else in quotes, with each quote's backslashes doubled and the quote escaped (and the
    backslashes before the closing quote doubled)."""
    if argument and not any(byte in b' \t"' for byte in argument):
        return argument
    out = bytearray()
    backslashes = 0
    for byte in argument:
        if byte == 0x5C:
            backslashes += 1
            continue
        if byte == 0x22:
            out += b"\\" * (2 * backslashes + 1) + b'"'
        else:
            out += b"\\" * backslashes + bytes([byte])
        backslashes = 0
    if any(byte in b" \t" for byte in argument) or not argument:
        return b'"' + bytes(out) + b"\\" * (2 * backslashes) + b'"'
    return bytes(out) + b"\\" * backslashes


def tail_of(arguments: list):
    """The command tail that carries these arguments (a blank before each, as COMMAND.COM passes
    them), or the reason why none can."""
    for argument in arguments:
        for byte in UNCARRIED:
            if byte in argument:
                return None, "byte 0x%02X, which a DOS command tail cannot carry" % byte
    tail = b"".join(b" " + spell_argument(a) for a in arguments)
    if len(tail) > TAIL_LIMIT:
        return None, "longer than a DOS command tail (126 bytes)"
    assert split_tail(tail) == arguments, (tail, arguments)
    return tail, None
