#!/usr/bin/env python3
"""The command tail's reading as the Windows C library splits a command line, on spellings whose
vectors that library's rules fix, and the spelling of vectors that need quotes and escapes."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from command_tail import split_tail, tail_of  # noqa: E402

READINGS = [
    (b"", []),
    (b" \t ", []),
    (b" 3 + 4", [b"3", b"+", b"4"]),
    (b'"a b" c', [b"a b", b"c"]),
    (b'a"b c"d', [b"ab cd"]),
    (b'""', [b""]),
    (b'"unclosed rest', [b"unclosed rest"]),
    (b'a\\b', [b"a\\b"]),                 # a backslash before a letter
    (b'a\\\\"b c"', [b"a\\b c"]),         # two before a quote: one, and the quote groups
    (b'a\\"b', [b'a"b']),                 # one before a quote: the quote is a letter
    (b'a\\\\\\"b', [b'a\\"b']),           # three: one, and a letter quote
    (b'"a\\"b"', [b'a"b']),
    (b'"a""b c"', [b'a"b', b'c']),         # two quotes in quotes: a letter, the quotes end
]

VECTORS = [
    [b""],
    [b"a b", b"\t"],
    [b'"', b'\\"', b'\\\\"x y'],
    [b"trailing\\", b"trailing blank\\"],
    [bytes(range(1, 80)).replace(b"\r", b"")],
]


class CommandTail(unittest.TestCase):
    def test_readings(self):
        for tail, vector in READINGS:
            with self.subTest(tail=tail):
                self.assertEqual(split_tail(tail), vector)

    def test_spellings_read_back(self):
        for vector in VECTORS:
            with self.subTest(vector=vector):
                tail, why = tail_of(vector)
                self.assertIsNone(why)
                self.assertEqual(split_tail(tail), vector)

    def test_what_a_tail_cannot_carry(self):
        self.assertIsNone(tail_of([b"a\rb"])[0])
        self.assertIsNone(tail_of([b"a\0b"])[0])
        self.assertIsNotNone(tail_of([b"x" * 125])[0])
        self.assertIsNone(tail_of([b"x" * 126])[0])  # with the blank before it: 127 bytes


if __name__ == "__main__":
    unittest.main()
