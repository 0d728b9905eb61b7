#!/usr/bin/env python3
"""on_terminal.py COLS ROWS TERM OUT COMMAND...: runs COMMAND with its standard output on a
pseudo-terminal of COLS x ROWS cells (TERM in its environment; "-" leaves TERM out, and
COLUMNS and LINES are left out), writes what it wrote there to OUT and exits with its exit
status."""
import fcntl
import os
import struct
import subprocess
import sys
import termios

cols, rows, term, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
command = sys.argv[5:]
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
# The terminal's own line discipline would turn line feeds into CR LF: raw, as written.
attrs = termios.tcgetattr(slave)
attrs[1] &= ~termios.OPOST
termios.tcsetattr(slave, termios.TCSANOW, attrs)
env = {k: v for k, v in os.environ.items() if k not in ("TERM", "COLUMNS", "LINES")}
if term != "-":
    env["TERM"] = term
child = subprocess.Popen(command, stdout=slave, env=env)
os.close(slave)
data = b""
while True:
    try:
        chunk = os.read(master, 65536)
    except OSError:  # EIO: the child closed the terminal
        break
    if not chunk:
        break
    data += chunk
status = child.wait()
open(out, "wb").write(data)
sys.exit(status)
