#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs talvorin-cli in a terminal of its own up to its password prompt,
# types Ctrl-C there, and prints whether the terminal echoes again:
#   interrompt-invite.py TALVORIN_CLI DOSSIER
import os
import pty
import sys
import termios
import time

pid, terminal = pty.fork()
if pid == 0:
    os.environ.pop("TALVORIN_MOT_DE_PASSE", None)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/bus"
    os.execv(sys.argv[1], [sys.argv[1], "collecter", "imaps://jeanne@localhost:1/INBOX", sys.argv[2]])
sortie = b""
fin = time.time() + 20
while b"passe" not in sortie and time.time() < fin:
    sortie += os.read(terminal, 1024)
time.sleep(0.2)
os.write(terminal, b"\x03")
os.waitpid(pid, 0)
print("echo" if termios.tcgetattr(terminal)[3] & termios.ECHO else "sans echo")
