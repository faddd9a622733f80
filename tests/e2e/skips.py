"""Why the end-to-end runner skips a case, and the skips that each kind of build expects: under
CI=true a skip whose reason no kind of the build names fails the run (a probe of the C library
that fails included), so that no row goes unrun in silence.

A build's kinds are what the runner sees (qemu, wine, the real clock), what its toolchain
names (--build-kind: musl, bare-cross-root, big-endian), and glibc for every other Linux build. When a row stops being skipped on a kind,
its reason goes from the table; when a kind's build starts to skip one, its reason comes in here
with the cause beside it."""
import re

EMPTY_VECTOR = "no helper here starts the program with an empty argument vector"
WINE_CLOCK = "needs a clock of its own, which cannot be frozen under wine"
REAL_CLOCK = "needs a clock of its own, which cannot be frozen for this program (--real-clock)"
WINE_CONSOLE = "wine draws its console on the terminal (escape sequences, UTF-8), not the bytes"
WINDOWS_FILE_SIZE = "Windows has no file-size limit (and wine itself writes files)"
WINE_BOTH_CLOSED = "wine does not pass on the exit code of a program whose two outputs are closed"
WINDOWS_COMMAND_LINE = "Windows passes a command line of at most 32,767 characters"
WINDOWS_ARGUMENT_ZERO = ("Windows splits the command line itself: this argument 0 does not "
                         "arrive whole")
NO_PROBE = "no probe of the C library here"


def shown_name(name) -> str:
    return name if isinstance(name, str) else repr(name)


def no_conversion(charset: str) -> str:
    return "the C library here has no conversion into %s" % charset


def no_locale(name: str, charset: str) -> str:
    # localedef reads the locale's source without its code set: ja_JP for ja_JP.eucjp.
    source = re.sub(r"\.[^@]*", "", name)
    return ("the C library here has no locale %s (localedef -i %s -f %s %s makes it)"
            % (name, source, charset, name))


def locale_is(name: str, found: str, expected: str) -> str:
    return "the locale %s here is %s, not %s" % (name, found, expected)


def takes_locale(name, charset: str) -> str:
    return "the C library here takes the locale %s, as %s" % (shown_name(name), charset)


def no_glyph(charset: str, text: str) -> str:
    return "the C library here does not convert %s into %s" % (text, charset)


def converts_glyph(charset: str, text: str) -> str:
    return "the C library here converts %s into %s" % (text, charset)


def probe_failed(question: str, name, code: int, said: str) -> str:
    return "the probe of the C library failed on %s %s (exit code %d): %s" % (
        question, shown_name(name), code, said)


# The terminal rows' sets and locales, as the rows name them (cases_console.py).
ROW_CHARSETS = ("ISO-8859-1", "ISO-8859-15", "iso88591", "CP1252", "KOI8-R", "GB18030")
LOCALE_DATA = (("de_DE", "ISO-8859-1"), ("de_DE@euro", "ISO-8859-15"), ("ja_JP.eucjp", "EUC-JP"),
               ("zh_CN.gb18030", "GB18030"))

# Each kind of build with the reasons of the skips it expects.
EXPECTED = {
    # qemu-user starts the program itself; an empty argument vector does not reach it.
    "qemu": (EMPTY_VECTOR,),
    # wine: a console of its own, Windows's command line, no frozen clock, no empty vector.
    "wine": (EMPTY_VECTOR, WINE_CLOCK, WINE_CONSOLE, WINDOWS_FILE_SIZE, WINE_BOTH_CLOSED,
             WINDOWS_COMMAND_LINE, WINDOWS_ARGUMENT_ZERO, NO_PROBE),
    # A 32-bit Debian build whose clock library does not see the 64-bit time calls.
    "real-clock": (REAL_CLOCK,),
    # The GNU C library's EUC-JP has the supplementary kanji set (JIS X 0212, with ö): the rows
    # of an EUC-JP without it are musl's.
    "glibc": (converts_glyph("EUC-JP", "ö"),),
    # musl (whose program reads the host's compiled locales itself, --host-locales): its EUC-JP
    # lacks JIS X 0212, and it has no GB18030.
    "musl": (no_glyph("EUC-JP", "ö"), no_conversion("GB18030")),
    # A Debian cross C library under qemu, in its own root without the target's conversion
    # modules (no C library of the target's architecture installed beside the host's): no set
    # but UTF-8 and ASCII, and no locale of a set that needs a module.
    "bare-cross-root": tuple(no_conversion(charset) for charset in ROW_CHARSETS)
    + (no_locale("ja_JP.eucjp", "EUC-JP"), no_locale("zh_CN.gb18030", "GB18030")),
    # The host's locale archive is little-endian: a big-endian C library reads no locale of it.
    "big-endian": tuple(no_locale(name, charset) for name, charset in LOCALE_DATA),
}


def expected_by(reason: str, kinds) -> bool:
    """Whether one of the build's kinds expects a skip for this reason."""
    return any(reason in EXPECTED.get(kind, ()) for kind in kinds)
