#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a KDE desktop of its own, in a D-Bus session of its own
# whose wallet service answers its first opening late
# (portefeuille-lent.py): accepted, or cancelled when the first argument is
# "annule". The user's keyring is never touched.
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
reponse=$1
shift
maison=$(mktemp -d)
trap 'rm -rf "$maison"' EXIT
export HOME=$maison XDG_DATA_HOME=$maison/donnees XDG_RUNTIME_DIR=$maison/run
export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  /usr/bin/python3 "$1" "$2" & service=$!
  trap "kill $service" EXIT
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.kde.kwalletd5 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  shift 2
  "$@"' portefeuille "$ici/portefeuille-lent.py" "$reponse" "$@"
