# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser of a window test, run by it in place of the system's:
  navigue.py GLEWLWYD_DIR autorise URL   signs in as jeanne, consents, and
      follows glewlwyd's redirect back to the program's loopback port.
  navigue.py GLEWLWYD_DIR revoque JETON  revokes that refresh token."""
import base64
import pathlib
import sys
import urllib.parse
import urllib.request

from navigateur import Navigateur

dossier = pathlib.Path(sys.argv[1])
action, valeur = sys.argv[2:4]
navigateur = Navigateur(f"https://localhost:{(dossier / 'port').read_text().strip()}", str(dossier / "autorite.crt"))
if action == "revoque":
    statut, _, _ = navigateur.requete(
        "POST", "/api/oidc/revoke",
        urllib.parse.urlencode({"token": valeur, "token_type_hint": "refresh_token"}).encode(),
        {"Content-Type": "application/x-www-form-urlencoded",
         "Authorization": "Basic " + base64.b64encode(b"dovecot:secret-dovecot").decode()})
    sys.exit(0 if statut == 200 else 1)
navigateur.json("POST", "/api/auth/", {"username": "jeanne", "password": "secret-oauth"})
navigateur.json("PUT", "/api/auth/grant/talvorin", {"scope": "imap"})
statut, entetes, _ = navigateur.requete("GET", valeur + "&g_continue")
retour = entetes.get("Location", "")
if statut != 302 or not retour.startswith("http://127.0.0.1:"):
    sys.exit(f"glewlwyd: {statut} {retour}")
with urllib.request.urlopen(retour, timeout=60) as reponse:
    reponse.read()
