#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An HTTPS server on 127.0.0.1 that publishes autoconfig files for the
# domains *.localhost (libcurl sends those names to the loopback itself):
#   serveur-autoconfig.sh demarre DOSSIER   certificates (DOSSIER/autorite.crt
#       signs the server's), then the server; DOSSIER/port holds its port.
#   serveur-autoconfig.sh arrete DOSSIER
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
action=$1
dossier=$2
if [ "$action" = arrete ]; then
  [ -f "$dossier/pid" ] && kill "$(cat "$dossier/pid")" 2>/dev/null || true
  rm -f "$dossier/pid"
  exit 0
fi
rm -rf "$dossier"
mkdir -p "$dossier"
cd "$dossier"
noms=DNS:autoconfig.bon.localhost,DNS:autoconfig.meme.localhost,DNS:autoconfig.ailleurs.localhost
noms=$noms,DNS:autoconfig.malforme.localhost,DNS:autoconfig.entites.localhost,DNS:autoconfig.enorme.localhost
noms=$noms,DNS:autoconfig.absent.localhost,DNS:autoconfig.autre.localhost
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout autorite.key -out autorite.crt \
  -days 2 -subj "/CN=Autorite de test Talvorin" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign 2>/dev/null
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout serveur.key -out serveur.csr \
  -subj "/CN=autoconfig.bon.localhost" 2>/dev/null
openssl x509 -req -in serveur.csr -CA autorite.crt -CAkey autorite.key -CAcreateserial -days 2 -out serveur.crt \
  -extfile <(printf 'subjectAltName=%s\n' "$noms") 2>/dev/null
setsid python3 "$ici/serveur_autoconfig.py" "$dossier" </dev/null >"$dossier/journal" 2>&1 &
echo $! >"$dossier/pid"
for _ in $(seq 50); do
  [ -s "$dossier/port" ] && exit 0
  sleep 0.1
done
echo "le serveur autoconfig n'a pas démarré" >&2
exit 1
