#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real glewlwyd (OAuth2 and OpenID Connect server) on 127.0.0.1 only, over
# TLS from a test authority, in a folder of its own:
#   serveur-glewlwyd.sh demarre DOSSIER   certificates, SQLite database from
#       the package's own schema, configuration; starts it, then registers
#       through its admin API an OIDC plugin "oidc" with short lifetimes and
#       PKCE, a public client "talvorin" with loopback redirects, a
#       confidential client "dovecot" that may introspect tokens, and the user
#       "jeanne" (password "secret-oauth"). DOSSIER/port then holds its port,
#       DOSSIER/port-retour the loopback port of the client's redirect
#       (glewlwyd takes only a redirect registered to the byte).
#   serveur-glewlwyd.sh arrete DOSSIER
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/serveur-de-test.sh
. "$ici/../support/serveur-de-test.sh"
action=$1
dossier=$2
prepare_dossier "$action" "$dossier"
dossier=$(cd "$dossier" && pwd)
cd "$dossier"

certificats_de_test DNS:localhost,IP:127.0.0.1

read -r port port_retour < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
zcat /usr/share/doc/glewlwyd/database/init.sqlite3.sql.gz | python3 -c '
import sqlite3, sys
base = sqlite3.connect(sys.argv[1])
base.executescript(sys.stdin.read())
base.commit()' "$dossier/glewlwyd.db"

cat >glewlwyd.conf <<CONF
port=$port
bind_address="127.0.0.1"
external_url="https://localhost:$port"
login_url="login.html"
api_prefix="api"
static_files_path="/usr/share/glewlwyd/webapp/"
allow_origin="*"
log_mode="file"
log_level="INFO"
log_file="$dossier/glewlwyd.log"
cookie_domain="localhost"
cookie_secure=1
session_expiration=3600
session_key="GLEWLWYD2_SESSION_ID"
admin_session_authentication="cookie"
profile_session_authentication="cookie"
allow_multiple_user_per_session=true
login_api_enabled=true
admin_scope="g_admin"
profile_scope="g_profile"
user_module_path="/usr/lib/glewlwyd/user"
user_middleware_module_path="/usr/lib/glewlwyd/user_middleware"
client_module_path="/usr/lib/glewlwyd/client"
user_auth_scheme_module_path="/usr/lib/glewlwyd/scheme"
plugin_module_path="/usr/lib/glewlwyd/plugin"
use_secure_connection=true
secure_connection_key_file="$dossier/serveur.key"
secure_connection_pem_file="$dossier/serveur.crt"
hash_algorithm="SHA512"
database = {
  type = "sqlite3"
  path = "$dossier/glewlwyd.db"
};
CONF
setsid glewlwyd -c "$dossier/glewlwyd.conf" </dev/null >"$dossier/sortie" 2>&1 &
echo $! >pid
for _ in $(seq 100); do
  curl -s -o /dev/null --cacert autorite.crt "https://localhost:$port/api/config" && break
  sleep 0.1
done
python3 "$ici/configure_glewlwyd.py" "https://localhost:$port" "$dossier/autorite.crt" "$port_retour"
echo "$port_retour" >port-retour
echo "$port" >port
