# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that start a TLS server for the tests, as
# "SCRIPT demarre DOSSIER" or "SCRIPT arrete DOSSIER".

# With "arrete", stops the server DOSSIER/pid names and ends the script;
# with "demarre", empties DOSSIER for a new start.
prepare_dossier() {  # ACTION DOSSIER
  if [ "$1" = arrete ]; then
    [ -f "$2/pid" ] && kill "$(cat "$2/pid")" 2>/dev/null || true
    rm -f "$2/pid"
    exit 0
  fi
  rm -rf "$2"
  mkdir -p "$2"
}

# certificats_de_test NAMES: in the current folder, autorite.crt (a test
# authority, elliptic key, made in a few milliseconds) and serveur.crt and
# serveur.key, signed by it for NAMES ("DNS:localhost,IP:127.0.0.1").
certificats_de_test() {
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout autorite.key -out autorite.crt \
    -days 2 -subj "/CN=Autorite de test Talvorin" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign 2>/dev/null
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout serveur.key -out serveur.csr \
    -subj "/CN=serveur de test" 2>/dev/null
  openssl x509 -req -in serveur.csr -CA autorite.crt -CAkey autorite.key -CAcreateserial -days 2 -out serveur.crt \
    -extfile <(printf 'subjectAltName=%s\n' "$1") 2>/dev/null
}
