#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real Postfix for the tests, on 127.0.0.1 only, in a folder of its own,
# in front of the test Dovecot (tests/imap/serveur-dovecot.sh), already
# started in DOVECOT:
#   serveur-postfix.sh demarre DOSSIER DOVECOT   writes its configuration
#       and starts it; DOSSIER/ports then holds "SMTPS SUBMISSION" ports
#       (TLS from the first byte; STARTTLS, required), DOSSIER/pid its master.
#   serveur-postfix.sh arrete DOSSIER            stops it.
# Logins go to Dovecot's auth (jeanne / secret-de-test), messages to its
# mailboxes by LMTP, one per recipient address. DOSSIER/acces is read by each
# new connection: "ADDRESS CODE TEXT" lines refuse a recipient ("421 …"
# answers and hangs up). Its certificate is Dovecot's, for "localhost".
set -euo pipefail

action=$1
dossier=$2

arrete() {
  [ -f "$dossier/pid" ] || return 0
  /usr/sbin/postfix -c "$dossier/conf" stop >/dev/null 2>&1 || kill "$(cat "$dossier/pid")" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$(cat "$dossier/pid")" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$dossier/pid"
}

if [ "$action" = arrete ]; then
  arrete
  exit 0
fi

dovecot=$(cd "$3" && pwd)
arrete
rm -rf "$dossier"
mkdir -p "$dossier/conf" "$dossier/file" "$dossier/donnees"
dossier=$(cd "$dossier" && pwd)

read -r port_smtps port_submission < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

touch "$dossier/acces"
cat >"$dossier/conf/main.cf" <<CONF
compatibility_level = 3.6
queue_directory = $dossier/file
data_directory = $dossier/donnees
meta_directory = /etc/postfix
daemon_directory = /usr/lib/postfix/sbin
command_directory = /usr/sbin
mail_owner = postfix
setgid_group = postdrop
myhostname = localhost
mydomain = localhost
myorigin = localhost
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mydestination =
local_recipient_maps =
alias_maps =
alias_database =
relay_domains =
smtputf8_enable = no
biff = no
maillog_file = $dossier/postfix.log
maillog_file_prefixes = $dossier
default_transport = lmtp:unix:$dovecot/run/lmtp
relay_transport = lmtp:unix:$dovecot/run/lmtp
smtpd_sasl_auth_enable = yes
smtpd_sasl_type = dovecot
smtpd_sasl_path = $dovecot/run/auth-postfix
smtpd_tls_cert_file = $dovecot/serveur.crt
smtpd_tls_key_file = $dovecot/serveur.key
smtpd_tls_security_level = encrypt
smtpd_tls_auth_only = yes
smtpd_relay_restrictions = permit_sasl_authenticated, reject
smtpd_recipient_restrictions = check_recipient_access texthash:$dossier/acces, permit_sasl_authenticated, reject
smtpd_error_sleep_time = 0
smtpd_soft_error_limit = 1000
smtpd_hard_error_limit = 1000
smtpd_client_connection_rate_limit = 0
# Delivered at once, and tried again soon if Dovecot is not ready.
queue_run_delay = 1s
# A server process that died is replaced at once (a test kills some).
service_throttle_time = 1s
minimal_backoff_time = 1s
maximal_backoff_time = 2s
CONF
cat >"$dossier/conf/master.cf" <<CONF
127.0.0.1:$port_smtps inet n - n - - smtpd -o smtpd_tls_wrappermode=yes -o max_use=1
127.0.0.1:$port_submission inet n - n - - smtpd -o max_use=1
cleanup unix n - n - 0 cleanup
qmgr unix n - n 1 1 qmgr
tlsmgr unix - - n 1000? 1 tlsmgr
rewrite unix - - n - - trivial-rewrite
bounce unix - - n - 0 bounce
defer unix - - n - 0 bounce
trace unix - - n - 0 bounce
verify unix - - n - 1 verify
flush unix n - n 1000? 0 flush
proxymap unix - - n - - proxymap
smtp unix - - n - - smtp
relay unix - - n - - smtp
showq unix n - n - - showq
error unix - - n - - error
retry unix - - n - - error
discard unix - - n - - discard
lmtp unix - - n - - lmtp
anvil unix - - n - 1 anvil
scache unix - - n - 1 scache
postlog unix-dgram n - n - 1 postlogd
CONF
chown -R postfix "$dossier/file" "$dossier/donnees"
/usr/sbin/postfix -c "$dossier/conf" start >/dev/null 2>&1
for _ in $(seq 50); do
  [ -s "$dossier/file/pid/master.pid" ] && break
  sleep 0.1
done
tr -d ' ' <"$dossier/file/pid/master.pid" >"$dossier/pid"
echo "$port_smtps $port_submission" >"$dossier/ports"
for port in "$port_smtps" "$port_submission"; do
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
done
