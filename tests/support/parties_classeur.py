#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints every part of a workbook, named, but the one that records when it
was made: two workbooks of the same table print the same."""
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as classeur:
    for nom in sorted(classeur.namelist()):
        if nom != "docProps/core.xml":
            sys.stdout.buffer.write(nom.encode() + b"\n" + classeur.read(nom))
