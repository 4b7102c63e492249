#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real Dovecot for the tests, on 127.0.0.1 only, in a folder of its own:
#   serveur-dovecot.sh demarre DOSSIER COURRIER   writes its configuration,
#       certificates and mailboxes into DOSSIER and starts it; DOSSIER/ports
#       then holds "IMAPS STARTTLS" ports, DOSSIER/pid its process. The
#       STARTTLS port on 127.0.0.2 answers without any TLS.
#   serveur-dovecot.sh arrete DOSSIER             stops it by its PID.
# COURRIER is a folder of test replies (.eml). The user is "jeanne", her
# password "secret-de-test". With a fourth argument, the folder of a running
# serveur-glewlwyd.sh, she also signs in by SASL XOAUTH2 and OAUTHBEARER,
# each token checked by introspection (RFC 7662) at that glewlwyd. Certificates: autorite.crt signs the server's
# certificate, made for "localhost" only; autre-autorite.crt signs nothing
# of it. No systemd, no privileged port; run as root, Dovecot runs as the
# dovecot user.
set -euo pipefail

action=$1
dossier=$2

arrete() {
  [ -f "$dossier/pid" ] || return 0
  local pid enfants
  pid=$(cat "$dossier/pid")
  # Its processes, this session's included, stop with it at once: a test
  # stops it in the middle of a download.
  enfants=$(pgrep -P "$pid" || true)
  # shellcheck disable=SC2086
  kill "$pid" $enfants 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$dossier/pid"
}

if [ "$action" = arrete ]; then
  arrete
  exit 0
fi

courrier=$3
glewlwyd=${4:-}
arrete
rm -rf "$dossier"
mkdir -p "$dossier"
dossier=$(cd "$dossier" && pwd)

# Certificates, elliptic keys: made in a few milliseconds.
certificat() {  # NAME SUBJECT [SIGNER [SAN]]
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$dossier/$1.key" \
    -subj "/CN=$2" -out "$dossier/$1.csr" 2>/dev/null
  if [ $# -eq 2 ]; then
    openssl x509 -req -in "$dossier/$1.csr" -signkey "$dossier/$1.key" -days 2 -out "$dossier/$1.crt" \
      -extfile <(printf 'basicConstraints=critical,CA:TRUE\nkeyUsage=keyCertSign,cRLSign\n') 2>/dev/null
  else
    openssl x509 -req -in "$dossier/$1.csr" -CA "$dossier/$3.crt" -CAkey "$dossier/$3.key" -CAcreateserial \
      -days 2 -out "$dossier/$1.crt" -extfile <(printf 'subjectAltName=%s\n' "$4") 2>/dev/null
  fi
}
certificat autorite "Autorite de test Talvorin"
certificat autre-autorite "Autre autorite"
certificat serveur localhost autorite DNS:localhost

# Two free ports, chosen by the system.
read -r port_imaps port_starttls < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

utilisateur=$(id -un)
lanceur=()
if [ "$(id -u)" -eq 0 ]; then
  utilisateur=dovecot
  lanceur=(setpriv --reuid=dovecot --regid=dovecot --init-groups)
fi

# The mailboxes, in one Python process (a shell loop of 600 copies takes
# minutes on a busy machine). The fs layout keeps "/" as the separator and
# the folder names in modified UTF-7; names in cur/ sort in delivery order,
# which is the order Dovecot gives them their UIDs.
# "Sent" holds the questionnaires as sent, beside replies and reminders.
envoyes=$(cd "$(dirname "$0")/../workflow/interroges/envoyes" && pwd)
python3 - "$dossier/courrier/jeanne" "$courrier" "$envoyes" <<'PY'
import pathlib, sys
boite, courrier, envoyes = (pathlib.Path(chemin) for chemin in sys.argv[1:4])
reponses = [f.read_bytes() for f in sorted(courrier.glob("*.eml"))]
questionnaires = [f.read_bytes() for f in sorted(envoyes.glob("*.eml"))]
volume = [b"From: r%d@exemple.fr\r\nSubject: Re: Volume\r\n\r\nRef -|Volume|-\r\nChoix -|%d|-\r\n" % (i, i)
          for i in range(1, 601)]  # more than one batch
for dossier, messages in [(".", reponses), ("R&AOk-ponses", reponses), ("R&AOk-ponses/2024", reponses),
                          ("Ajouts", reponses), ("Validite", reponses), ("Vide", []), ("Volume", volume),
                          ("Sent", questionnaires)]:
    for sous in ("cur", "new", "tmp"):
        (boite / dossier / sous).mkdir(parents=True, exist_ok=True)
    for n, octets in enumerate(messages, 1000000001):
        (boite / dossier / "cur" / f"{n}.M1P1.talvorin:2,").write_bytes(octets)
PY

printf 'jeanne:{PLAIN}secret-de-test::::::\n' >"$dossier/passwd"
# The token checked by glewlwyd, which Dovecot reaches as its client "dovecot".
oauth2() {
  [ -n "$glewlwyd" ] || return 0
  cp "$glewlwyd/autorite.crt" "$dossier/autorite-glewlwyd.crt"
  cat >"$dossier/oauth2.conf.ext" <<OAUTH
introspection_mode = post
introspection_url = https://dovecot:secret-dovecot@localhost:$(cat "$glewlwyd/port")/api/oidc/introspect
tls_ca_cert_file = $dossier/autorite-glewlwyd.crt
username_attribute = username
active_attribute = active
active_value = true
OAUTH
  printf 'passdb {\n  driver = oauth2\n  mechanisms = xoauth2 oauthbearer\n  args = %s\n}\n' "$dossier/oauth2.conf.ext"
}
cat >"$dossier/dovecot.conf" <<CONF
base_dir = $dossier/run
state_dir = $dossier/etat
log_path = $dossier/dovecot.log
# LMTP and the auth socket serve the test submission server
# (tests/smtp/serveur-postfix.sh): it authenticates by Dovecot and delivers
# into these mailboxes, one per recipient address.
protocols = imap lmtp
listen = 127.0.0.1
ssl = yes
ssl_cert = <$dossier/serveur.crt
ssl_key = <$dossier/serveur.key
disable_plaintext_auth = yes
auth_mechanisms = plain login${glewlwyd:+ xoauth2 oauthbearer}
# A refused password is told at once, not after the usual two seconds.
auth_failure_delay = 0
default_internal_user = $utilisateur
default_internal_group = $(id -gn "$utilisateur")
default_login_user = $utilisateur
first_valid_uid = $(id -u "$utilisateur")
passdb {
  driver = passwd-file${glewlwyd:+
  mechanisms = plain login}
  args = scheme=PLAIN username_format=%u $dossier/passwd
}
$(oauth2)
userdb {
  driver = static
  args = uid=$utilisateur gid=$(id -gn "$utilisateur") home=$dossier/courrier/%u allow_all_users=yes
}
# A recipient's mailbox is named by her address's local part: mail to
# jeanne@… reaches the IMAP user jeanne.
protocol lmtp {
  auth_username_format = %Ln
}
mail_location = maildir:~:LAYOUT=fs
namespace inbox {
  inbox = yes
  separator = /
}
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = $port_starttls
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = $port_imaps
    ssl = yes
  }
}
# The STARTTLS port on 127.0.0.2 offers no TLS: a server that cannot encrypt.
local 127.0.0.2 {
  ssl = no
}
service imap-login {
  inet_listener imap_clair {
    address = 127.0.0.2
    port = $port_starttls
  }
}
service lmtp {
  unix_listener lmtp {
    mode = 0666
  }
}
service auth {
  unix_listener auth-postfix {
    mode = 0666
  }
}
service anvil {
  chroot =
}
service imap-login {
  chroot =
}
CONF
echo "$port_imaps $port_starttls" >"$dossier/ports"
chmod -R a+rX "$dossier"
[ "$(id -u)" -ne 0 ] || chown -R dovecot:dovecot "$dossier"

# Its output goes to its log: a test runner waits for every process that
# holds its pipes.
"${lanceur[@]}" /usr/sbin/dovecot -c "$dossier/dovecot.conf" </dev/null >/dev/null 2>&1
for _ in $(seq 50); do
  [ -f "$dossier/run/master.pid" ] && break
  sleep 0.1
done
cp "$dossier/run/master.pid" "$dossier/pid"
# Ready once both ports answer.
for port in "$port_imaps" "$port_starttls"; do
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
done
