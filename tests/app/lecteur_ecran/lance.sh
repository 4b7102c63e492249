#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the window as a screen reader does, through AT-SPI: run it under
# xvfb-run and dbus-run-session, which give it a screen and a session bus of
# its own. The window starts where a session left it: the answers of the
# command-line tests tallied, on the results page.
# Usage: lance.sh TALVORIN FOLDER_OF_ANSWERS
set -euo pipefail
talvorin=$1
reponses=$2
maison=$(mktemp -d)
trap 'kill "${fenetre:-}" "${bus:-}" 2>/dev/null || true; rm -rf "$maison"' EXIT
export HOME=$maison XDG_DATA_HOME=$maison/donnees XDG_RUNTIME_DIR=$maison/run
configuration=$XDG_DATA_HOME/$(basename "$talvorin")
mkdir -p "$configuration" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '\r\n' >"$configuration/Préférences.txt"
printf 'talvorin reprise 1\npage=PageResultats\ntableau=%s\n' "$reponses" >"$configuration/Reprise.txt"
export LANG=fr_FR.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
"$talvorin" &
fenetre=$!
# Debian's python3, which has the AT-SPI bindings, whatever python3 the PATH names.
/usr/bin/python3 "$(dirname "$0")/lit_fenetre.py" "$(basename "$talvorin")"
