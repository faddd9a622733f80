"""The console's devices: a terminal shows the glyphs as its locale's character set writes them
(UTF-8, an 8-bit set, or ASCII forms), everything else gets the bytes; a file at its size limit,
non-blocking pipes that fill up. Each ends with its own exit code and no signal, and loses no
byte that could be delivered."""
import codecs
import ctypes
import locale
import sys
from pathlib import Path

from table import *  # noqa: F401,F403
from cases_front import help_stderr
from cases_hostile import LONGEST

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from glyph_forms import ascii_form, glyph as glyph_of  # noqa: E402


def glyphs(data: bytes) -> bytes:
    """What a UTF-8 terminal receives: each code page 437 byte as its glyph's UTF-8 (Python's
    cp437 codec follows the Unicode mapping file VENDORS/MICSFT/PC/CP437.TXT)."""
    return data.decode("cp437").encode("utf-8")


TAB_WIDTH = 8


def in_charset(codec, widths=None):
    """What a terminal of a set receives (codec: Python's codec of the set; None: ASCII alone):
    each upper byte as its glyph in the set, or its ASCII form where the set lacks it; a form
    wider than the glyph, or a glyph of several bytes that the terminal shows in two columns
    (widths: byte -> columns), takes its columns back from the blanks after the first of each
    later run on its row, until the row stands where the DOS console's would."""
    def shown(data: bytes) -> bytes:
        out = bytearray()
        dos = terminal = 0  # the columns of the DOS console's row and of this terminal's
        after_blank = False
        for byte in data:
            if byte >= 0x80:
                character = glyph_of(byte)
                try:
                    form = character.encode(codec)
                    width = (widths or {}).get(byte, 1) if len(form) > 1 else 1
                    if form.decode(codec) != character:  # EUC-JP's yen sign as a backslash
                        raise UnicodeEncodeError(codec, character, 0, 1, "reads as another")
                except (TypeError, UnicodeEncodeError):  # no set, or the set lacks it
                    form = ascii_form(character).encode("ascii")
                    width = len(form)
                out += form
                dos, terminal = dos + 1, terminal + width
            elif byte == 0x20 and after_blank and terminal > dos:
                dos += 1
            else:
                out.append(byte)
                if byte in b"\r\n":
                    dos = terminal = 0
                elif byte == 0x09:
                    dos, terminal = ((column // TAB_WIDTH + 1) * TAB_WIDTH
                                     for column in (dos, terminal))
                elif 0x20 <= byte < 0x7F:
                    dos, terminal = dos + 1, terminal + 1
            after_blank = byte == 0x20
        return bytes(out)
    return shown


ascii_only = in_charset(None)
latin1 = in_charset("iso8859_1")
latin9 = in_charset("iso8859_15")


def euc_jp_basic_search(name):
    """EUC-JP without its supplementary kanji set (JIS X 0212, three bytes from 0x8F), as musl
    has it: ö ü ä ß and the accented letters are not in the set."""
    if name != "euc_jp_basic":
        return None

    def encode(text, errors="strict"):
        form = codecs.encode(text, "euc_jp", errors)
        if b"\x8f" in form:
            raise UnicodeEncodeError(name, text, 0, len(text), "only in JIS X 0212")
        return form, len(text)

    return codecs.CodecInfo(encode, lambda data, errors="strict": (
        codecs.decode(data, "euc_jp", errors), len(data)), name=name)


codecs.register(euc_jp_basic_search)


# In ASCII the help's two full rows stay 80 wide, though können and für grow by a letter.
_help_rows = ascii_only(help_stderr(b"tarvex")).split(b"\r\n")
assert [len(row) for row in _help_rows[-2:]] == [80, 80], _help_rows[-2:]
assert _help_rows[-1].startswith(b"Weitere Funktionen koennen")

# Both streams on one terminal: what the screen receives, before its locale's rule.
every_byte = bytes(range(1, 256))
ON_A_TERMINAL = [
    ("help screen", ["/?"], help_stderr(b"tarvex"), 2, dict(clock=None, argv0=b"tarvex")),
    ("usage screen", [], USAGE_STDOUT + USAGE_STDERR, 1, dict(clock=None)),
    ("fault report", ["1e39", "+", "1"], OVERFLOW_REPORT, 132, {}),
    ("invalid fault report", ["1e400", "-", "1e400"], INVALID_REPORT, 129, {}),
    ("factorial refused", ["23", "!"], after_rows("\t Fakultät nur bis einschließlich 22 !"), 0, {}),
    ("Fibonacci number refused", ["31", "f"],
     after_rows("\t Fibunacci-Zahlen nur bis einschließlich 30 !"), 0, {}),
    ("root refused", ["2", "::", "-8"], DOMAIN_REPORT + dos("\t0.0000") + CLOSING, 0, {}),
    ("every byte in argument 0", ["/?"], help_stderr(every_byte.replace(b"\n", b"\r\n")), 2,
     dict(clock=None, argv0=every_byte)),
]

# The locale's rule: the first of LC_ALL, LC_CTYPE and LANG that is set decides by its character
# set, or by the locale's data where its name carries none; each with what the C library must
# have for it.
latin1_set = ("charset", "ISO-8859-1")
latin9_set = ("charset", "ISO-8859-15")
LOCALES = [
    ("UTF-8", {"LANG": "C.UTF-8"}, glyphs, ()),
    ("de_DE.utf8 in LC_CTYPE", {"LC_CTYPE": "de_DE.utf8", "LANG": "C"}, glyphs, ()),
    ("C", {"LANG": "C"}, ascii_only, ()),
    ("POSIX", {"LC_ALL": "POSIX"}, ascii_only, ()),
    ("none", {}, ascii_only, ()),
    ("C in LC_ALL over UTF-8", {"LC_ALL": "C", "LANG": "C.UTF-8"}, ascii_only, ()),
    ("ISO-8859-1", {"LANG": "de_DE.ISO-8859-1"}, latin1, (latin1_set,)),
    ("ISO-8859-1 spelt in lower case", {"LANG": "de_DE.iso88591"}, latin1,
     (("charset", "iso88591"),)),
    ("ISO-8859-15", {"LANG": "de_DE.ISO-8859-15@euro"}, latin9, (latin9_set,)),
    ("ISO-8859-15 without a modifier", {"LANG": "de_DE.ISO-8859-15"}, latin9, (latin9_set,)),
    ("de_DE (ISO-8859-1 by its data)", {"LANG": "de_DE"}, latin1,
     (("locale", "de_DE", "ISO-8859-1"), latin1_set)),
    ("de_DE@euro (ISO-8859-15 by its data)", {"LC_CTYPE": "de_DE@euro"}, latin9,
     (("locale", "de_DE@euro", "ISO-8859-15"), latin9_set)),
]

CASES = [
    case("terminal, %s locale: %s" % (locale, name), args, stdout=shown(screen), code=code,
         stdout_to="terminal", environment=environment, c_library=needs, **fields)
    for locale, environment, shown, needs in LOCALES
    for name, args, screen, code, fields in ON_A_TERMINAL
]

# Sets with other letters: each glyph that the set has as its own, the rest in ASCII (KOI8-R has
# the box drawing but not the umlauts).
help_of_every_byte = help_stderr(every_byte.replace(b"\n", b"\r\n"))
CASES += [
    case("terminal, %s locale: every byte in argument 0" % name, ["/?"],
         stdout=in_charset(codec)(help_of_every_byte), code=2, clock=None, argv0=every_byte,
         stdout_to="terminal", environment={"LANG": locale}, c_library=(("charset", name),))
    for name, locale, codec in [("CP1252", "de_DE.CP1252", "cp1252"),
                                ("KOI8-R", "ru_RU.KOI8-R", "koi8_r")]
]

def terminal_widths(locale_name):
    """The columns in which a terminal in the locale shows each upper byte's glyph, as the C
    library's wcwidth counts them there; empty where this machine lacks the locale (its rows
    need it, and do not run then)."""
    saved = locale.setlocale(locale.LC_CTYPE)
    try:
        locale.setlocale(locale.LC_CTYPE, locale_name)
    except locale.Error:
        return {}
    try:
        wcwidth = ctypes.CDLL(None).wcwidth
        return {byte: columns for byte in range(0x80, 0x100)
                if (columns := wcwidth(ord(glyph_of(byte)))) in (1, 2)}
    finally:
        locale.setlocale(locale.LC_CTYPE, saved)


def columns(row: bytes, codec, widths) -> int:
    """The columns in which the terminal shows a row without tabs."""
    total = 0
    for character in row.decode(codec):
        byte = character.encode("cp437")[0]
        wide = byte >= 0x80 and len(character.encode(codec)) > 1
        total += widths.get(byte, 1) if wide else 1
    return total


# A row ahead of the DOS row (ASCII forms wider than their glyphs) meets a tab, which moves
# both to their next stops, or a carriage return, which starts both anew; the blanks after it
# are given back only while the row is still ahead. Only argument 0 can bring these bytes to
# the help screen.
AHEAD = [("a tab", b"\x84\x84\x84\x84\x84\x84\t   x"), ("a tab within its stop", b"\x84\t   x"),
         ("a carriage return", b"\x84\x84\x84\r   x")]
CASES += [
    case("terminal, C locale: %s on a row ahead of the DOS row, then blanks" % what, ["/?"],
         stdout=ascii_only(help_stderr(argv0)), code=2, clock=None, argv0=argv0,
         stdout_to="terminal", environment={"LANG": "C"})
    for what, argv0 in AHEAD
]

# Sets of several bytes a glyph, whose terminals show many of them in two columns (box drawing
# and Greek in every one; ü ö ä ß in EUC-JP, ü ß in GB18030, whose ä ö take four bytes and one
# column): the help screen's full rows keep their 80 columns. A C library whose EUC-JP lacks
# JIS X 0212 (musl) writes the ASCII forms of the letters that only it has.
for name, locale_name, codec, has in [
        ("EUC-JP", "ja_JP.eucjp", "euc_jp", ("glyph", "EUC-JP", "ö")),
        ("EUC-JP without JIS X 0212", "ja_JP.eucjp", "euc_jp_basic", ("no glyph", "EUC-JP", "ö")),
        ("GB18030", "zh_CN.gb18030", "gb18030", ())]:
    widths = terminal_widths(locale_name)
    set_name = name.split()[0]
    needs = (("locale", locale_name, set_name), ("charset", set_name)) + ((has,) if has else ())
    help_rows = in_charset(codec, widths)(help_stderr(b"tarvex"))
    if widths:
        assert [columns(row, codec, widths) for row in help_rows.split(b"\r\n")[-2:]] == [80, 80]
    CASES += [
        case("terminal, %s locale: help screen" % name, ["/?"], stdout=help_rows, code=2,
             clock=None, argv0=b"tarvex", stdout_to="terminal", environment={"LANG": locale_name},
             c_library=needs),
        case("terminal, %s locale: every byte in argument 0" % name, ["/?"],
             stdout=in_charset(codec, widths)(help_of_every_byte), code=2, clock=None,
             argv0=every_byte, stdout_to="terminal", environment={"LANG": locale_name},
             c_library=needs),
        # The lowest upper byte on a row that a glyph of two columns (─) put ahead.
        case("terminal, %s locale: 0x80 on a row ahead of the DOS row" % name, ["/?"],
             stdout=in_charset(codec, widths)(help_stderr(b"\xc4\x80x")), code=2, clock=None,
             argv0=b"\xc4\x80x", stdout_to="terminal", environment={"LANG": locale_name},
             c_library=needs),
    ]

# Locale values that the C library refuses, or that name no set it can convert into: ASCII. The
# names without a set are refused only by a C library that has no such locale's data.
ten_kib = "x" * 10240
BAD_LOCALES = [
    ("empty LANG", {"LANG": ""}, ()),
    ("empty LC_ALL and LC_CTYPE over C", {"LC_ALL": "", "LC_CTYPE": "", "LANG": "C"}, ()),
    ("a character set of 10 KiB", {"LANG": "de_DE." + ten_kib}, ()),
    ("a UTF-8 name of 10 KiB", {"LANG": "de_DE.UTF-8@" + ten_kib}, ()),
    ("a name of 10 KiB without a set", {"LC_ALL": "de_DE" + ten_kib}, ()),
    ("invalid bytes", {"LANG": b"de_DE.\xff\xfe\x80"}, ()),
    ("invalid bytes without a set", {"LANG": b"\xc3\xa4_\xff"},
     (("no locale", b"\xc3\xa4_\xff"),)),
    ("a set the C library does not know", {"LANG": "de_DE.NO-SUCH-SET"}, ()),
    ("a set with converter options", {"LANG": "de_DE.ISO-8859-1//TRANSLIT"}, ()),
    ("a set that is no extension of ASCII", {"LANG": "de_DE.UTF-16"}, ()),
    ("a locale the C library does not have", {"LANG": "xx_XX"}, (("no locale", "xx_XX"),)),
    ("an unknown set in LC_CTYPE over UTF-8", {"LC_CTYPE": "de_DE.NO-SUCH", "LANG": "C.UTF-8"},
     ()),
]
CASES += [
    case("terminal, bad locale, %s: help screen" % name, ["/?"],
         stdout=ascii_only(help_stderr(b"tarvex")), code=2, clock=None, argv0=b"tarvex",
         stdout_to="terminal", environment=environment, c_library=needs)
    for name, environment, needs in BAD_LOCALES
]
CASES += [
    case("terminal, bad locale, a character set of 10 KiB: every byte in argument 0", ["/?"],
         stdout=ascii_only(help_of_every_byte), code=2, clock=None, argv0=every_byte,
         stdout_to="terminal", environment={"LANG": "de_DE." + ten_kib}),
]

# Redirected streams keep the bytes in a UTF-8 locale, even beside a terminal.
utf8 = {"LANG": "C.UTF-8"}
CASES += [
    case("terminal, UTF-8 locale: help redirected beside the terminal", ["/?"],
         stderr=help_stderr(b"tarvex"), code=2, clock=None, argv0=b"tarvex",
         stdout_to="lone terminal", environment=utf8),
    usage("terminal, UTF-8 locale: usage, standard error redirected", [],
          stdout_to="lone terminal", environment=utf8),
    case("pipe, UTF-8 locale: help", ["/?"], stderr=help_stderr(b"tarvex"), code=2, clock=None,
         argv0=b"tarvex", environment=utf8),
    case("one pipe, UTF-8 locale: fault report", ["1e39", "+", "1"], stdout=OVERFLOW_REPORT,
         code=132, stdout_to="together", environment=utf8),
    case("file, UTF-8 locale: factorial refused", ["23", "!"],
         stderr=after_rows("\t Fakultät nur bis einschließlich 22 !"), stderr_to="file",
         environment=utf8),
]

# A file at its size limit is a full disk: the writes fail, the run goes on, no signal. The
# clock library cannot start under the limit, so these run on the real clock.
at_limit = dict(file_size_limit=0, clock=None)
long_name = b"/" + b"x" * 2047
CASES += [
    case("size limit: sum, standard error to a file", ["3", "+", "4"], stderr_to="file",
         **at_limit),
    case("size limit: fault report, standard error to a file", ["1e39", "+", "1"], code=132,
         stderr_to="file", **at_limit),
    case("size limit: root's report to a file, result on standard output", ["2", "::", "-8"],
         stdout=dos("\t0.0000"), stderr_to="file", **at_limit),
    case("size limit: root's result to a file, closing line on standard error", ["3", "::", "27"],
         stderr=CLOSING, stdout_to="file", **at_limit),
    case("size limit: usage, both to files", [], code=1, stdout_to="file", stderr_to="file",
         **at_limit),
    case("size limit: help to a file of 1 KiB, its first 1024 bytes", ["/?"],
         stderr=help_stderr(long_name)[:1024], code=2, argv0=long_name, stderr_to="file",
         file_size_limit=1024, clock=None),
]

# A non-blocking pipe that is full makes the write wait, as a blocking one does: every byte
# arrives once, in order.
long_path = b"/" + b"x" * (LONGEST - 1)
CASES += [
    result("non-blocking: sum into a full pipe", ["3", "+", "4"], "7.00",
           stderr_to="nonblocking full"),
    case("non-blocking: root's result into a full pipe", ["3", "::", "27"],
         stdout=dos("\t3.0000"), stderr=CLOSING, stdout_to="nonblocking full"),
    overflow("non-blocking: fault report into a full pipe", ["1e39", "+", "1"],
             stderr_to="nonblocking full"),
    usage("non-blocking: usage, both into full pipes", [], stdout_to="nonblocking full",
          stderr_to="nonblocking full"),
]
# A long help screen outruns its reader many times over: before, one run in ten or fewer arrived
# whole.
CASES += [
    case("non-blocking: longest help into a reading pipe, run %d" % run, ["/?"],
         stderr=help_stderr(long_path), code=2, clock=None, argv0=long_path,
         stderr_to="nonblocking")
    for run in range(1, 9)
]
