#!/usr/bin/env python3
"""Runs one command with its output thrown away and prints its wall seconds, CPU seconds (user +
system, from the kernel's accounting in microseconds) and peak resident memory in KiB:

    timed.py COMMAND [ARGS...]          prints "WALL CPU PEAK_KIB EXIT_STATUS"

The shell's and GNU time's CPU figures come in hundredths of a second, too coarse for a pass that
takes a tenth of one. The peak memory comes from GNU time (/usr/bin/time) around the command: the
kernel's figure for a child of this script would count the interpreter it was forked from.
"""
import os
import subprocess
import sys
import tempfile
import time


def main() -> int:
    if len(sys.argv) < 2:
        print("usage: timed.py COMMAND [ARGS...]", file=sys.stderr)
        return 2
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        command = ["/usr/bin/time", "-f", "%M", "-o", peak.name] + sys.argv[1:]
        start = time.monotonic()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        # GNU time puts a line about a non-zero exit status first.
        lines = peak.read().split()
        kib = lines[-1] if lines else "0"
    cpu = usage.ru_utime + usage.ru_stime
    print(f"{wall:.4f} {cpu:.4f} {kib} {os.waitstatus_to_exitcode(status)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
