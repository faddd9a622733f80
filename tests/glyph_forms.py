"""How terminals show code page 437 bytes, spelled independently of the program: the glyph from
Python's cp437 codec (the Unicode mapping file VENDORS/MICSFT/PC/CP437.TXT), its bytes in an
8-bit character set from Python's codec of that set, and the ASCII form by the rule stated in
display/cp437_glyphs.h, derived here from the Unicode character database."""
import unicodedata

# The German transliteration, and the Latin letters that have no decomposition to drop a mark
# from (ligatures, the hooked f), and the fractions, spelled out.
SPELLED = {
    "ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue", "ß": "ss",
    "æ": "ae", "Æ": "AE", "ƒ": "f", "½": "1/2", "¼": "1/4",
}
NO_BREAK_SPACE = "\u00a0"


def glyph(byte: int) -> str:
    return bytes([byte]).decode("cp437")


def ascii_form(character: str) -> str:
    """A glyph in ASCII: spelled out, or its compatibility decomposition without marks where
    that is one letter or digit (é e, ª a, ² 2), a blank for the no-break space, else '?'."""
    if character in SPELLED:
        return SPELLED[character]
    if character == NO_BREAK_SPACE:
        return " "
    base = "".join(c for c in unicodedata.normalize("NFKD", character)
                   if not unicodedata.combining(c))
    return base if len(base) == 1 and base.isascii() and base.isalnum() else "?"


def in_charset(character: str, codec: str | None) -> bytes:
    """The glyph's bytes in an 8-bit set (a Python codec name), its ASCII form where the set
    lacks it or where there is no set."""
    if codec is not None:
        try:
            return character.encode(codec)
        except UnicodeEncodeError:
            pass
    return ascii_form(character).encode("ascii")
