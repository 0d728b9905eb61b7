#!/usr/bin/env python3
"""Writes the hand-made inputs of the fuzz corpus (fuzz/corpus/<target>/seed-*): the inputs
each target is known to find interesting. Inputs that libFuzzer found are kept beside them
under their hash names. Run from anywhere: python3 fuzz/seeds.py"""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    os.makedirs(os.path.join(ROOT, target), exist_ok=True)
    with open(os.path.join(ROOT, target, "seed-" + name), "wb") as f:
        f.write(data)


# keys: a byte choosing the terminal's own sequences, eight bytes of seed, the bytes.
def keys(name, data, table=0, seed=1):
    put("keys", name, bytes([table]) + struct.pack(">Q", seed) + data)


keys("xterm", b"\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F\x1bOP\x1bOQ\x1b[15~\x1b[21~\x1b[1;5C\x1b[2~\x1b[3~")
keys("xterm-terminfo", b"\x1bOA\x1bOP\x1b[21~\x1b[2~\x1b[4~\x1b[H", table=1, seed=7)
keys("linux-console", b"\x1b[[A\x1b[[E\x1b[[Z\x1b[1~\x1b[4~", table=2, seed=3)
keys("rxvt", b"\x1b[2$\x1b[11^\x1b[3@\x1bOa\x1b[a\x1b[Z")
keys("ss3-keypad", b"\x1bOp\x1bOy\x1bOj\x1bOo\x1bOM\x1bOX")
keys("escape-alone-and-doubled", b"\x1b\x1b\x1bx\x1b[\x1bO\x1b", seed=99)
keys("cut-off-sequences", b"\x1b[1;\x03\x1b[12\r\x1b[?25h\x1b[ q\x1b[99999999~")
keys("controls", b"\x03\r\n\x08\x7f\x00\t a")
keys("utf8", "é€░╔═█".encode() + b"\xc3\xe2\x94\xf0\x9f\x98\x80\xc0\xaf\xed\xa0\x80")
keys("prefix-table", b"\x1bxy\x1bx\x1b\x1b\x1b[1;2P\x1b\xc3\xa9\x1b[A", table=3, seed=5)
keys("pauses", b"\x1b" * 40 + b"[A" * 10, seed=12345)


# numbers: eight bytes of the double, a byte of digits, a byte of mask options, mask
# position, then text to parse.
def num(name, value, digits=16, options=0x46, at=4, text=b""):
    put("numbers", name, struct.pack("<d", value)[::-1] + bytes([digits - 1, options, at]) + text)


num("zero", 0.0, text=b"0")
num("minus-zero", -0.0, options=0x43, at=1, text=b"-0")
num("one", 1.0, digits=1)
num("tenth", 0.1, text=b".1")
num("sum-tenths", 0.1 + 0.2, digits=17, text=b"0.30000000000000004")
num("psia", 14.69, text=b"14.69")
num("shortest-not-rounded", 519.69, options=0x47, at=3, text=b"519.69")
num("half-up", 2.675, options=0x44, at=1, text=b"2.675")
num("too-wide", 12345.6, options=0x44, at=3, text=b"12345.6")
num("negative-too-wide", -12.5, options=0x43, at=1, text=b"-12.5")
num("small", 0.05, text=b"5E-002")
num("ten-to-16", 1e16, text=b"1E+016")
num("subnormal", 5e-324, digits=17, text=b"4.9406564584124654D-324")
num("largest", 1.7976931348623157e308, text=b"1.797693134862316E+308")
num("power-of-two", -2.0 ** 305, text=b"-6.518515124270356E+091")
num("seventeen-digits", 6.805647338418769e38, text=b"6.805647338418769E+038")
num("infinity", math.inf, text=b"1e400")
num("minus-infinity", -math.inf, text=b"-1e-400")
num("nan", math.nan, text=b"NAN")
num("mask-point-only", -1e-202, options=0x41, at=1, text=b"1.e5")
num("mask-bytes", 123.456, options=0x86, text=b"#.#.#%+.")
num("bad-texts", 3.0, text=b"1e+")
num("exponent-d", 1500.0, text=b"1.5d+3")

# datafile: a byte of options, eight bytes of seed, the file.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "VELOX4.DTA"), "rb") as f:
    delivered = f.read()


def dta(name, data, options=0, seed=1):
    put("datafile", name, bytes([options]) + struct.pack(">Q", seed) + data)


dta("delivered", delivered)
dta("delivered-unreadable-before", delivered, options=1, seed=2)
dta("cut-short", delivered[: len(delivered) // 2])
dta("count-31", b"31\r\n" + delivered[4:])
dta("count-minus-1", b"-1\r\n")
dta("empty", b"")
dta("one-gas-lone-line-ends", b"1\r\"A\"\n\"B\"\r1,2 , 3\n4")
dta("quote-never-closed", b"1\r\n\"ABC\r\n\"F\r\n1\r\n2\r\n3\r\n4\r\n\"OPEN\r\n\r\n")
dta("ctrl-z-ends", b"1\r\n\"A\"\r\n\"B\"\r\n1\r\n2\x1a\r\n3\r\n4\r\n")
dta("item-256", b"1\r\n\"" + b"N" * 256 + b"\"\r\n\"B\"\r\n1\r\n2\r\n3\r\n4\r\n")
dta("item-255", b"1\r\n\"" + b"N" * 255 + b"\"\r\n\"B\"\r\n1\r\n2\r\n3\r\n4\r\n", seed=77)
dta("empty-number", b"1\r\n\"A\",\"B\",1,,2,3\r\n")
dta("unquoted-with-quote", b"1\r\nA\"B,C'D\r\n1.5D+2\r\n-.25\r\n5E-002\r\n1E+016\r\n")
dta("count-rounds", b"1.5\r\n\"A\"\r\n\"B\"\r\n1\r\n2\r\n3\r\n4\r\n-0.5\r\n32767.5\r\n")
dta("huge-numbers", b"1\r\n\"A\"\r\n\"B\"\r\n1e308\r\n-1e400\r\n3\r\n4\r\n")
dta("seventeen-digits", b"1\r\n\"A\"\r\n\"B\"\r\n6.8056473384187692E38\r\n0.30000000000000004\r\n3\r\n4\r\n")

# casefile: a byte giving the database's gas count, then the file. fuzz/data holds two case
# files the program wrote: the worked design, and the same after Performance Analysis on its
# defaults (with its curve).
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def case(name, data, gases=21):
    put("casefile", name, bytes([gases]) + data)


with open(os.path.join(DATA, "design.vx"), "rb") as f:
    design = f.read()
with open(os.path.join(DATA, "curves.vx"), "rb") as f:
    curves = f.read()
case("design", design)
case("curves", curves)
case("other-database", design, gases=25)
case("no-gases", design, gases=0)
case("cut-short", design[: len(design) // 2])
case("bad-name", b'"CON"' + design[design.index(b"\r\n"):])
case("stages-6", design.replace(b"\r\n2\r\n", b"\r\n6\r\n", 1))
case("flow-units-9", design.replace(b',"1",', b',"9",', 1))
case("negative-input", design.replace(b"14.69,", b"-14.69,", 1))
case("more-items", design + b"1\r\n")
case("ctrl-z", design[:100] + b"\x1a" + design[100:])
case("long-text", design.replace(b'"","",', b'"' + b"C" * 26 + b'","",', 1))
