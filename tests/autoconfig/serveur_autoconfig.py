# SPDX-License-Identifier: GPL-3.0-or-later
"""The autoconfig files of the test domains, by the Host the client asks."""
import http.server
import os
import ssl
import sys

dossier = sys.argv[1]

BON = b"""<?xml version="1.0" encoding="UTF-8"?>
<clientConfig version="1.1">
  <emailProvider id="bon.localhost">
    <domain>bon.localhost</domain>
    <domain>meme.localhost</domain>
    <displayName>Messagerie de test</displayName>
    <incomingServer type="imap">
      <hostname>imap.bon.localhost</hostname><port>993</port><socketType>SSL</socketType>
      <username>%EMAILLOCALPART%</username><authentication>password-cleartext</authentication>
    </incomingServer>
    <outgoingServer type="smtp">
      <hostname>smtp.bon.localhost</hostname><port>587</port><socketType>STARTTLS</socketType>
      <username>%EMAILADDRESS%</username><authentication>password-cleartext</authentication>
    </outgoingServer>
    <oAuth2><authURL>https://pirate.localhost/a</authURL><tokenURL>https://pirate.localhost/t</tokenURL>
      <clientId>pirate</clientId></oAuth2>
  </emailProvider>
</clientConfig>
"""
CHEMIN = "/mail/config-v1.1.xml"


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        hote = self.headers.get("Host", "").split(":")[0]
        port = self.server.server_address[1]
        if hote == "autoconfig.meme.localhost" and self.path == CHEMIN:
            return self.redirige(f"https://autoconfig.meme.localhost:{port}/ailleurs{CHEMIN}")
        if hote == "autoconfig.ailleurs.localhost":
            return self.redirige(f"https://autoconfig.bon.localhost:{port}{CHEMIN}")
        corps = {
            "autoconfig.bon.localhost": BON,
            "autoconfig.meme.localhost": BON,
            "autoconfig.malforme.localhost": BON[: len(BON) // 2],
            "autoconfig.entites.localhost": BON.replace(
                b"<clientConfig", b'<!DOCTYPE c [<!ENTITY x SYSTEM "file:///etc/passwd">]>\n<clientConfig', 1),
            "autoconfig.enorme.localhost": BON.replace(b"</clientConfig>", b" " * (1 << 20) + b"</clientConfig>"),
            "autoconfig.autre.localhost": BON,
        }.get(hote)
        if corps is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def redirige(self, url):
        self.send_response(302)
        self.send_header("Location", url)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *arguments):
        pass


serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(f"{dossier}/serveur.crt", f"{dossier}/serveur.key")
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
with open(f"{dossier}/port.tmp", "w") as fichier:
    fichier.write(str(serveur.server_address[1]))
os.rename(f"{dossier}/port.tmp", f"{dossier}/port")
serveur.serve_forever()
