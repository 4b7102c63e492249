#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a D-Bus session of its own that starts no service for
# the asking, so no keyring until the command starts one itself, as a user
# opens KeePassXC or logs in to a keyring after the program: the command
# finds in TALVORIN_DEMARRE_TROUSSEAU the command that starts gnome-keyring.
# A home of its own: the user's keyring is never touched.
set -euo pipefail
maison=$(mktemp -d)
trap 'rm -rf "$maison"' EXIT
export HOME=$maison XDG_DATA_HOME=$maison/donnees XDG_RUNTIME_DIR=$maison/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$maison/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$maison/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
export TALVORIN_DEMARRE_TROUSSEAU='printf "mot-de-passe-du-trousseau" | gnome-keyring-daemon --unlock --components=secrets >/dev/null'
exec dbus-run-session --config-file="$maison/bus.conf" -- "$@"
