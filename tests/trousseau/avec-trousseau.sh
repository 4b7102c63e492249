#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a D-Bus session of its own with a gnome-keyring unlocked
# for it, in a home of its own: the user's keyring is never touched.
set -euo pipefail
maison=$(mktemp -d)
trap 'rm -rf "$maison"' EXIT
export HOME=$maison XDG_DATA_HOME=$maison/donnees XDG_RUNTIME_DIR=$maison/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  printf "mot-de-passe-du-trousseau" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$@"' trousseau "$@"
