#!/usr/bin/env python3
"""Measures the time from starting VELOX to its first presented screen and to the title
screen, on a pseudo-terminal of 80 x 25, over several runs.
Usage: tools/measure_startup.py [path/to/velox] [runs]"""
import fcntl, os, pty, select, shutil, signal, struct, sys, tempfile, termios, time

velox = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/release/velox")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
data = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "data", "VELOX4.DTA")

def one_run(work):
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ["TERM"] = "xterm-256color"
        os.execv(velox, [velox])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen, first, title = b"", None, None
    while title is None:
        r, _, _ = select.select([fd], [], [], 5)
        if not r:
            break
        chunk = os.read(fd, 65536)
        now = time.perf_counter()
        seen += chunk
        if first is None and "PLEASE WAIT".encode() in seen:
            first = now - start
        if "Press Any Key to Continue".encode() in seen:
            title = now - start
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    return first, title

work = tempfile.mkdtemp(prefix="velox-start-")
shutil.copy(data, work)
try:
    results = [one_run(work) for _ in range(runs)]
finally:
    shutil.rmtree(work)
firsts = sorted(r[0] for r in results if r[0] is not None)
titles = sorted(r[1] for r in results if r[1] is not None)
med = lambda xs: xs[len(xs) // 2] * 1000 if xs else float("nan")
print(f"{runs} runs: first presented screen ('PLEASE WAIT') median {med(firsts):.2f} ms, "
      f"title screen median {med(titles):.2f} ms")
