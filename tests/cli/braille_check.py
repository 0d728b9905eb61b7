#!/usr/bin/env python3
"""Checks the braille map of `velox map --plot`.

    braille_check.py TEXT COLS ROWS colour|plain

TEXT is what the program wrote (line feeds, or the CR LF of a terminal). Each of its ROWS
lines is COLS characters wide once the escape codes are taken out; with "plain" there is
no escape code at all; with "colour" every code is an ANSI foreground colour (ESC [ 30-37
or 90-97 m) or the reset (ESC [ 0 m), several colours are used, and every line ends with the
reset. Prints what fails and exits 1; exits 0 when everything holds.
"""
import re
import sys

path, cols, rows, mode = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
text = open(path, encoding="utf-8").read().replace("\r\n", "\n")
failures = []
if not text.endswith("\n"):
    failures.append("the last line has no line end")
lines = text.split("\n")[:-1]
if len(lines) != rows:
    failures.append(f"{len(lines)} lines, expected {rows}")
code = re.compile(r"\x1b\[([0-9;]*)m")
colours = set()
for i, line in enumerate(lines, 1):
    plain = code.sub("", line)
    if "\x1b" in plain:
        failures.append(f"line {i}: an escape that is no colour code")
    if len(plain) != cols:
        failures.append(f"line {i}: {len(plain)} characters, expected {cols}")
    codes = code.findall(line)
    if mode == "plain" and codes:
        failures.append(f"line {i}: escape codes without colour")
    if mode == "colour":
        for c in codes:
            if c != "0" and not re.fullmatch(r"3[0-7]|9[0-7]", c):
                failures.append(f"line {i}: code {c!r} is no foreground colour")
            colours.add(c)
        if not line.endswith("\x1b[0m"):
            failures.append(f"line {i}: no reset at its end")
    if any(not (ch == " " or 0x2800 <= ord(ch) <= 0x28FF or ch.isprintable()) for ch in plain):
        failures.append(f"line {i}: a character that cannot be shown")
if mode == "colour" and len(colours - {"0"}) < 4:
    failures.append(f"only the colours {sorted(colours)}")
if not any(0x2801 <= ord(ch) <= 0x28FF for ch in text):
    failures.append("no braille dot at all")
for f in failures[:10]:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)
