#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes again the manual's pictures of the window (doc/manuel/images/*.png):
# the window at 1366x768 in French, with the example mail folder collected
# and tallied into a "Corrigible" folder of its own. Run it whenever a page
# changes, then look at the pictures before committing them.
#   scripts/captures-manuel.sh [BUILD_FOLDER]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build}"
if [ -z "${TALVORIN_CAPTURES_ECRAN:-}" ]; then
  cmake --build "$build" --target talvorin_captures_manuel
  TALVORIN_CAPTURES_ECRAN=1 exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$build"
fi
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
# A user of its own: no preference, keyring or mail folder of the one who runs it.
mkdir -p "$travail/jeanne/Mail" "$travail/donnees" "$travail/jeanne/Corrigible"
cp -r "$racine/examples/courrier-toulouse-02" "$travail/jeanne/Mail/Toulouse-02"
export HOME="$travail/jeanne" XDG_DATA_HOME="$travail/donnees" XDG_CONFIG_HOME="$travail/jeanne/.config"
export XDG_RUNTIME_DIR="$travail/run" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
# The paths the pages show are the example's, saved as the user would on page 1.
mkdir -p "$XDG_DATA_HOME/talvorin_captures_manuel"
printf '%s\r\n%s\r\n' "$HOME/Mail" "$HOME/Corrigible" \
  >"$XDG_DATA_HOME/talvorin_captures_manuel/Préférences.txt"
mkdir -p "$racine/doc/manuel/images"
"$build/tests/app/talvorin_captures_manuel" "$HOME/Mail/Toulouse-02" "$HOME/Corrigible" \
  "$racine/doc/manuel/images"
echo "Images écrites dans $racine/doc/manuel/images : regardez-les avant de les enregistrer dans git."
