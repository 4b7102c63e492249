#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An HTTPS server on 127.0.0.1 that publishes autoconfig files for the
# domains *.localhost (libcurl sends those names to the loopback itself):
#   serveur-autoconfig.sh demarre DOSSIER   certificates (DOSSIER/autorite.crt
#       signs the server's), then the server; DOSSIER/port holds its port.
#   serveur-autoconfig.sh arrete DOSSIER
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/serveur-de-test.sh
. "$ici/../support/serveur-de-test.sh"
action=$1
dossier=$2
prepare_dossier "$action" "$dossier"
dossier=$(cd "$dossier" && pwd)
cd "$dossier"
noms=DNS:autoconfig.bon.localhost,DNS:autoconfig.meme.localhost,DNS:autoconfig.ailleurs.localhost
noms=$noms,DNS:autoconfig.malforme.localhost,DNS:autoconfig.entites.localhost,DNS:autoconfig.enorme.localhost
noms=$noms,DNS:autoconfig.absent.localhost,DNS:autoconfig.autre.localhost
certificats_de_test "$noms"
setsid python3 "$ici/serveur_autoconfig.py" "$dossier" </dev/null >"$dossier/journal" 2>&1 &
echo $! >"$dossier/pid"
for _ in $(seq 50); do
  [ -s "$dossier/port" ] && exit 0
  sleep 0.1
done
echo "le serveur autoconfig n'a pas démarré" >&2
exit 1
