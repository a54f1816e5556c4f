#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Each seed is small and named after what it covers. Rerunning rewrites the
seeds written here and leaves every other file (saved crashes) alone.
"""
import pathlib
import re
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE / "corpus"
# The depth seeds sit at the parser's bound and just past it, wherever it is.
MAX_NESTING = int(re.search(r"MaxNestingDepth\s*=\s*(\d+)",
                            (HERE.parent / "parser" / "QdParser.h").read_text()).group(1))


def write(target, name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    assert len(data) < 40 * 1024, name
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# ---- parse: valid texts, every error, escapes, Unicode, bad UTF-8, depth

PARSE = {
    "valid-initial": "a & b & c",
    "valid-precedence": "a and b or c",
    "valid-or-and": "a or b and c",
    "valid-xor-level": "a xor b or c",
    "valid-not-not": "not not a",
    "valid-equ-bracketed": "(a = b) = c",
    "valid-imp-equ": "a -> b = c ~ (d imp e)",
    "valid-keywords-case": "TRUE and False Or NOT x EQU y Imp z XOR w",
    "valid-constants": "1 = 0 | !1",
    "valid-one-name-two-cases": "Abc and abc",
    "valid-underscore": "a_b | _ & __x",
    "valid-name-digit": "a1",
    "valid-imp-tight": "x ->y",
    "valid-whitespace": "\t a \x0b&\x0c b \n",
    "valid-crlf": "a\r\n& b\r",
    "valid-eight-names": "a | b | c | d | e | f | g | h",
    "error-empty": "",
    "error-only-space": "   ",
    "error-equ-chain": "a = b = c",
    "error-imp-chain": "a -> b -> c",
    "error-operand-paren": "a & )",
    "error-not-at-end": "not",
    "error-open-paren": "(a",
    "error-two-names": "a b",
    "error-two-ands": "a & & b",
    "error-minus": "x - y",
    "error-minus-space-gt": "x - > y",
    "error-hash": "x # y",
    "error-digit": "a & 2",
    "error-close-extra": "a)",
    "error-equ-in-paren": "(a = b = c)",
    "escape-backslash": "a \\ b",
    "escape-braces": "{a} & }b{",
    "escape-rtf-words": "\\par a \\b0 {\\cf2 b}",
    "unicode-cyrillic": "а & b",
    "unicode-mixed": "a & b € 😀 переменная",
    "unicode-name-after": "é1x",
    "nul-inside": b"a & b\x00 c d )(",
    "nul-first": b"\x00a & b",
    "badutf8-truncated": b"a \xe2\x82 b",
    "badutf8-overlong": b"\xc0\x80 & a",
    "badutf8-surrogate": b"a \xed\xa0\x80",
    "badutf8-past-max": b"\xf4\x90\x80\x80 | a",
    "badutf8-lone-bytes": b"\xff\xfe a \x80b",
    "badutf8-truncated-at-end": b"a & \xf0\x9f\x98",
    "control-chars": b"a\x01&\x1fb\x7f",
    # Depth: the last texts within the bound and the first past it.
    "depth-parens-at-bound": "(" * MAX_NESTING + "a" + ")" * MAX_NESTING,
    "depth-parens-past-bound": "(" * (MAX_NESTING + 1) + "a" + ")" * (MAX_NESTING + 1),
    "depth-nots-at-bound": "!" * (MAX_NESTING - 1) + "a",
    "depth-nots-past-bound": "!" * MAX_NESTING + "a",
    "depth-and-chain-at-bound": "a&" * (MAX_NESTING - 1) + "a",
    "depth-and-chain-past-bound": "a&" * MAX_NESTING + "a",
    "depth-right-nested": "(a&" * 5000 + "a" + ")" * 5000,
    "depth-not-paren-at-bound": "!(" * (MAX_NESTING // 2) + "a" + ")" * (MAX_NESTING // 2),
    "depth-not-paren-past-bound": "!(" * (MAX_NESTING // 2 + 1) + "a" + ")" * (MAX_NESTING // 2 + 1),
    "depth-unclosed": "(" * (MAX_NESTING + 5) + "a b",
    "depth-nots-past-bound-no-operand": "!" * MAX_NESTING + " )",
    "depth-not-over-deepest-tree": "!(" + "a&" * (MAX_NESTING - 1) + "a)",
    # read in the extended notation as well: indices, symbols, stroke and arrow
    "extended-operators": "x10 ↑ x2 nor (y_3 ⊕ ¬z1) -> a && b || c <=> d",
    "extended-errors": "y2a + x1_2 ↑ ↓",
    "extended-stroke-chain": "a nand b nand c",
    "extended-stroke-depth": "(a↑" * 5000 + "a" + ")" * 5000,
}

for name, text in PARSE.items():
    write("parse", name, text)

# ---- eval: texts, and after a NUL the odd evaluations and tree damage


def odd_evaluations(pairs):
    """Row number (32 bits) and count byte (see OddCount) per evaluation."""
    return b"".join(struct.pack(">IB", row, count) for row, count in pairs)


EVAL_TEXTS = {
    "imp": "a imp b",
    "and-not": "a and not b",
    "xor": "a xor b",
    "equ": "a equ b",
    "true": "true",
    "false": "false",
    "not-not": "not not a",
    "initial": "a & b & c",
    "eight": "a | b & !c xor d = (e -> f) & g | h",
    "nine-skipped": "a | b | c | d | e | f | g | h | i",
    "nested": "!(a & !b) | (c = d) -> (e xor f)",
    "equ-chain-bracketed": "(a = b) = (c ~ a)",
    "constants": "(1 -> 0) = !(0 | a)",
}
for name, text in EVAL_TEXTS.items():
    write("eval", name, text)
# The deepest trees a parse builds, for the recursion of every walk. The
# fuzzer cuts them short (tools/fuzz.sh keeps these targets to small inputs);
# the replay runs them whole.
DEEP_TREES = {
    "depth-and-chain-at-bound": "a&" * (MAX_NESTING - 1) + "a",
    "depth-nots-at-bound": "!" * (MAX_NESTING - 1) + "a",
}
for name, text in DEEP_TREES.items():
    write("eval", name, text)

# Odd counts: 3 % 4 picks the extremes, 0 adds to the count, 1 subtracts.
write("eval", "odd-counts", b"a -> b & c\x00" + odd_evaluations(
    [(0xFFFFFFFF, 3 + 4 * 0), (0x80000000, 3 + 4 * 5), (5, 0 + 4 * 3), (6, 1 + 4 * 2)]))
write("eval", "odd-counts-extremes", b"a xor b\x00" + odd_evaluations(
    [(0x7FFFFFFF, 3 + 4 * 7), (1, 3 + 4 * 2), (0xDEADBEEF, 2 + 4 * 40), (3, 3 + 4 * 6)]))
# Damage: after four evaluations, one byte per node in pre-order.
write("eval", "damage-empty-left", b"(a & b) | c\x00" + odd_evaluations([(0, 0)] * 4) +
      b"\xff")
write("eval", "damage-operators", b"(a & b) | !c\x00" + odd_evaluations([(0, 0)] * 4) +
      b"\xf3\xf0\x00\x00\xfe")
write("eval", "damage-indices", b"a -> b\x00" + odd_evaluations([(0, 0)] * 4) +
      b"\x00\xff\x07\xfc")

# ---- combiner: texts, and after a NUL the mask size, circles and damage

INT32_MAX = 2**31 - 1
INT32_MIN = -(2**31)


def coord(value):
    """One coordinate in the encoding of ReadCoordinate."""
    if 0 <= value <= 255:
        return bytes([0, value])
    if -128 <= value < 0:
        return bytes([1, value + 128])
    if -32768 <= value <= 32767:
        return bytes([4]) + struct.pack(">h", value)
    if INT32_MAX - 255 <= value <= INT32_MAX:
        return bytes([5, INT32_MAX - value])
    if INT32_MIN <= value <= INT32_MIN + 255:
        return bytes([6, value - INT32_MIN])
    return bytes([7, 0]) + struct.pack(">i", value)


def geometry(width, height, circles, only=None, damage=b""):
    w = 0 if width == 40 else width
    h = 0 if height == 30 else height
    head = bytes([w, h, 0x80 | only if only is not None else 0])
    body = b"".join(coord(v) for c in circles for v in (list(c) + [0, 0])[:5])
    return head + body + damage


RING = [(20, 15, 10), (28, 15, 10), (24, 22, 10), (14, 20, 8), (30, 8, 7), (10, 8, 6),
        (34, 24, 5), (20, 26, 4)]

COMBINER = {
    "one-disc": ("a", geometry(40, 30, RING[:1])),
    "not-disc": ("not a", geometry(40, 30, RING[:1])),
    "true": ("true", geometry(40, 30, [])),
    "zero": ("0", geometry(40, 30, [])),
    "xor-self": ("a xor a", geometry(40, 30, RING[:1])),
    "equ-self": ("a equ a", geometry(40, 30, RING[:1])),
    "imp": ("a imp b", geometry(40, 30, RING[:2])),
    "or-imp-order": ("a or (b imp a)", geometry(40, 30, RING[:2])),
    "initial": ("a & b & c", geometry(40, 30, RING[:3])),
    "eight-ring": ("a | b & !c xor d = (e -> f) & g | h", geometry(40, 30, RING)),
    "right-heavy": ("a & (b | (c xor (d = !e)))", geometry(40, 30, RING[:5])),
    "partly-outside": ("a | b", geometry(40, 30, [(-3, 5, 9), (38, 29, 6)])),
    "wholly-outside": ("a | !b", geometry(40, 30, [(-50, 5, 9), (5, 100, 6)])),
    "same-circle": ("a xor b", geometry(40, 30, [(20, 15, 9), (20, 15, 9)])),
    "radius-zero": ("a | b", geometry(40, 30, [(20, 15, 0), (5, 5, 1)])),
    "radius-negative": ("a & !b", geometry(40, 30, [(20, 15, -9), (22, 15, -3)])),
    "radius-huge": ("a xor b", geometry(40, 30, [(20, 15, INT32_MIN), (0, 0, INT32_MAX)])),
    "far-centre-back": ("a", geometry(40, 30, [(INT32_MAX, 10, 12, INT32_MIN + 20, 0)])),
    "far-centre-away": ("a | b", geometry(40, 30, [(INT32_MAX, 10, 12, INT32_MAX - 5, 0),
                                                   (INT32_MIN, INT32_MIN, 100, INT32_MIN, 0)])),
    "word-edges-64": ("a xor b", geometry(64, 12, [(32, 6, 40), (0, 6, 5)])),
    "word-edges-65": ("a | b", geometry(65, 9, [(64, 4, 3), (63, 4, 1)])),
    "three-words": ("a xor b xor c", geometry(160, 40, [(70, 20, 30), (128, 10, 20),
                                                        (3, 3, 64)])),
    "empty-width": ("a", geometry(161, 10, RING[:1])),
    "empty-height": ("a", geometry(40, 41, RING[:1])),
    "one-pixel": ("a equ b", geometry(1, 1, [(0, 0, 1), (1, 1, 1)])),
    "fewer-circles": ("a & b | c", geometry(40, 30, RING[:3], only=1)),
    "no-circles": ("a | b", geometry(40, 30, [], only=0)),
    "damage": ("(a & b) | !c", geometry(40, 30, RING[:3], damage=b"\xf5\xff\x00\x00\xff")),
    "damage-indices": ("a xor b", geometry(40, 30, RING[:2], damage=b"\x00\xff\x03\xfc")),
}
for name, text in DEEP_TREES.items():
    COMBINER[name] = (text, geometry(40, 30, RING[:1]))
for name, (text, extra) in COMBINER.items():
    write("combiner", name, text.encode("utf-8") + b"\x00" + extra)

# ---- proof: right steps, named mistakes, goals, broken lines, deep nesting

PROOF = {
    "laws": "# цель: ДНФ\n!(a -> b) | c\n!(!a | b) | c\n!!a & !b | c\na & !b | c\n",
    "mistakes": "!(a & b)\n!a & !b\na | b & c\n(a | b) & c\na -> b\nb -> a\n",
    "goal-formula": "!(a | b)\x00!a & !b",
    "goal-sdnf": "a -> b\x00СДНФ",
    "goal-cnf": "a = b xor c\x00кнф",
    "broken-line": "a & b\na & \n(b\nb & a # комментарий\n",
    "unrecognised": "(a -> b) & (b -> c) & (c -> a)\n(a = b) & (b = c)\n",
    "constants": "a & 1 | 0\na\n!0\n1\n",
    "many-variables": " | ".join("v" + chr(97 + i) + chr(97 + j) for i in range(3) for j in range(4))
                      + "\n" + " | ".join("v" + chr(97 + i) + chr(97 + j)
                                          for i in range(3) for j in range(3, -1, -1)) + "\n",
    "deep": "!" * (MAX_NESTING + 2) + "a\na\n" + "(" * 200 + "a" + ")" * 200 + "\n",
}
for name, text in PROOF.items():
    write("proof", name, text)
