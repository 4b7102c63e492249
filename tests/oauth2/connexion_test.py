# SPDX-License-Identifier: GPL-3.0-or-later
"""Sign-in by the provider's page, end to end, with real parts: glewlwyd as
the provider's authorization server, Dovecot checking each token there by
introspection, gnome-keyring holding the refresh token, talvorin-cli as the
user runs it, and this script as the browser, holding a glewlwyd session.

Run by ctest inside avec-trousseau.sh, once glewlwyd and Dovecot are up:
TALVORIN_CLI, TALVORIN_GLEWLWYD and TALVORIN_DOVECOT name them."""
import base64
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from navigateur import Navigateur  # noqa: E402

CLI = os.environ["TALVORIN_CLI"]
GLEWLWYD = pathlib.Path(os.environ["TALVORIN_GLEWLWYD"])
DOVECOT = pathlib.Path(os.environ["TALVORIN_DOVECOT"])
MAISON = pathlib.Path(os.environ["HOME"])
PORT_GLEWLWYD = (GLEWLWYD / "port").read_text().strip()
PORT_RETOUR = (GLEWLWYD / "port-retour").read_text().strip()
PORT_IMAPS = (DOVECOT / "ports").read_text().split()[0]
URL_GLEWLWYD = f"https://localhost:{PORT_GLEWLWYD}"
COMPTE = f"imaps://jeanne@localhost:{PORT_IMAPS}/"
# Both test authorities, the mail server's and the sign-in server's.
AUTORITES = MAISON / "autorites.crt"
AUTORITES.write_bytes((DOVECOT / "autorite.crt").read_bytes() + (GLEWLWYD / "autorite.crt").read_bytes())
ATTENTE = 60

TABLE = """<?xml version="1.0" encoding="UTF-8"?>
<clientConfig version="1.1">
  <emailProvider id="exemple.localhost">
    <domain>exemple.localhost</domain>
    <displayName>Fournisseur de test</displayName>
    <incomingServer type="imap">
      <hostname>localhost</hostname><port>{imaps}</port><socketType>SSL</socketType>
      <username>%EMAILLOCALPART%</username><authentication>OAuth2</authentication>
    </incomingServer>
    <sansMotDePasse/>
    <oAuth2>
      <authURL>{glewlwyd}/api/oidc/auth</authURL>
      <tokenURL>{glewlwyd}/api/oidc/token</tokenURL>
      <scope>imap</scope>
      <portRetour>{retour}</portRetour>
      <sasl>{sasl}</sasl>
      <clientId>talvorin</clientId>
    </oAuth2>
  </emailProvider>
</clientConfig>
"""


def EcritTable(sasl):
    dossier = pathlib.Path(os.environ["XDG_DATA_HOME"]) / "talvorin"
    dossier.mkdir(parents=True, exist_ok=True)
    (dossier / "Fournisseurs.xml").write_text(
        TABLE.format(imaps=PORT_IMAPS, glewlwyd=URL_GLEWLWYD, retour=PORT_RETOUR, sasl=sasl))


def JetonDuTrousseau():
    """The refresh token the keyring holds for the account, or ''."""
    cle = f"OAuth2 jeanne@localhost:{PORT_IMAPS}"
    sortie = subprocess.run(["secret-tool", "search", "--all", "--unlock", "server", f"Talvorin \u2014 {cle}",
                             "user", cle], capture_output=True, text=True, timeout=ATTENTE)
    trouves = re.findall(r"^secret = (.*)$", sortie.stdout, re.M)
    return trouves[0] if trouves else ""


def Navigue(url):
    """What the browser does with the address back to 127.0.0.1."""
    try:
        with urllib.request.urlopen(url, timeout=ATTENTE) as reponse:
            return reponse.read().decode()
    except urllib.error.HTTPError as erreur:
        return erreur.read().decode()


class Connexion:
    """talvorin-cli connecter, until it prints the address to open."""

    def __init__(self):
        self.processus = subprocess.Popen([CLI, "connecter", "--ca", str(AUTORITES), COMPTE],
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        lignes = []
        for ligne in self.processus.stdout:
            lignes.append(ligne)
            if ligne.startswith("https://"):
                break
        self.adresse = lignes[-1].strip() if lignes else ""
        if not self.adresse.startswith("https://"):
            self.processus.kill()
            raise AssertionError("talvorin-cli connecter: " + "".join(lignes) + self.processus.stderr.read())
        self.parametres = dict(urllib.parse.parse_qsl(urllib.parse.urlparse(self.adresse).query))

    def fin(self):
        sortie, erreurs = self.processus.communicate(timeout=ATTENTE)
        return self.processus.returncode, sortie, erreurs


def Navigateur_connecte(consentement=True):
    navigateur = Navigateur(URL_GLEWLWYD, str(GLEWLWYD / "autorite.crt"))
    navigateur.json("POST", "/api/auth/", {"username": "jeanne", "password": "secret-oauth"})
    if consentement:
        navigateur.json("PUT", "/api/auth/grant/talvorin", {"scope": "imap"})
    return navigateur


def RetourDuFournisseur(navigateur, adresse):
    """The address glewlwyd sends the browser back to, once signed in."""
    statut, entetes, _ = navigateur.requete("GET", adresse + "&g_continue")
    return statut, entetes.get("Location", "")


def Collecte(dossier):
    return subprocess.run([CLI, "collecter", "--ca", str(AUTORITES), COMPTE + "INBOX", dossier],
                          capture_output=True, text=True, timeout=ATTENTE)


def Connexions():
    """The methods of Dovecot's logins so far, in order."""
    return re.findall(r"imap-login: Info: Login: user=<jeanne>, method=([A-Z0-9-]+)",
                      (DOVECOT / "dovecot.log").read_text(errors="replace"))


class ConnexionParLaPage(unittest.TestCase):
    sorties = []

    def connecte(self):
        """A first sign-in, the user consenting."""
        connexion = Connexion()
        navigateur = Navigateur_connecte()
        statut, retour = RetourDuFournisseur(navigateur, connexion.adresse)
        self.assertEqual(statut, 302)
        self.assertTrue(retour.startswith(f"http://127.0.0.1:{PORT_RETOUR}/?"), retour)
        page = Navigue(retour)
        code, sortie, erreurs = connexion.fin()
        self.sorties.append(sortie + erreurs)
        self.assertEqual(code, 0, erreurs)
        self.assertIn("Vous pouvez fermer cette page", page)
        self.assertIn("Autorisation enregistrée dans le trousseau", sortie)
        return connexion

    def test_1_first_sign_in_then_collection_by_xoauth2_and_oauthbearer(self):
        EcritTable("XOAUTH2")
        connexion = self.connecte()
        self.assertEqual(connexion.parametres["code_challenge_method"], "S256")
        self.assertEqual(connexion.parametres["redirect_uri"], f"http://127.0.0.1:{PORT_RETOUR}/")
        self.assertTrue(JetonDuTrousseau())
        with tempfile.TemporaryDirectory() as dossier:
            collecte = Collecte(dossier)
            self.sorties.append(collecte.stdout + collecte.stderr)
            self.assertEqual(collecte.returncode, 0, collecte.stderr)
            self.assertIn("courriel(s) collecté(s)", collecte.stdout)
            self.assertTrue(any(pathlib.Path(dossier).rglob("*.txt")))
        self.assertEqual(Connexions()[-1], "XOAUTH2")
        # The first access token has expired: the refresh token gives another.
        time.sleep(6)
        EcritTable("OAUTHBEARER")
        with tempfile.TemporaryDirectory() as dossier:
            collecte = Collecte(dossier)
            self.sorties.append(collecte.stdout + collecte.stderr)
            self.assertEqual(collecte.returncode, 0, collecte.stderr)
        self.assertEqual(Connexions()[-1], "OAUTHBEARER")

    def test_2_tokens_are_in_no_file_and_no_output(self):
        jeton = JetonDuTrousseau()
        self.assertTrue(jeton)
        # Every access token glewlwyd signs begins with the same header.
        entete = base64.urlsafe_b64encode(b'{"typ":"at+jwt"').decode()[:16]
        for chemin in MAISON.rglob("*"):
            if chemin.is_file():
                octets = chemin.read_bytes()
                self.assertNotIn(jeton.encode(), octets, chemin)
                self.assertNotIn(entete.encode(), octets, chemin)
        for sortie in self.sorties:
            self.assertNotIn(jeton, sortie)
            self.assertNotIn(entete, sortie)

    def test_3_revoked_refresh_token_asks_for_a_sign_in_once(self):
        jeton = JetonDuTrousseau()
        navigateur = Navigateur(URL_GLEWLWYD, str(GLEWLWYD / "autorite.crt"))
        statut, _, _ = navigateur.requete(
            "POST", "/api/oidc/revoke",
            urllib.parse.urlencode({"token": jeton, "token_type_hint": "refresh_token"}).encode(),
            {"Content-Type": "application/x-www-form-urlencoded",
             "Authorization": "Basic " + base64.b64encode(b"dovecot:secret-dovecot").decode()})
        self.assertEqual(statut, 200)
        with tempfile.TemporaryDirectory() as dossier:
            premiere = Collecte(dossier)
            seconde = Collecte(dossier)
        self.assertNotEqual(premiere.returncode, 0)
        self.assertIn("a expiré ou a été retirée", premiere.stderr)
        self.assertEqual(JetonDuTrousseau(), "")
        # The next run asks for a sign-in; it does not try the token again.
        self.assertNotEqual(seconde.returncode, 0)
        self.assertNotIn("retirée", seconde.stderr)
        self.assertIn("talvorin-cli connecter", seconde.stderr)
        self.connecte()
        self.assertTrue(JetonDuTrousseau())

    def test_4_refused_consent_keeps_nothing(self):
        ancien = JetonDuTrousseau()
        connexion = Connexion()
        page = Navigue(f"http://127.0.0.1:{PORT_RETOUR}/?error=access_denied&state="
                       + urllib.parse.quote(connexion.parametres["state"]))
        code, _, erreurs = connexion.fin()
        self.assertNotEqual(code, 0)
        self.assertIn("n'a pas été autorisé", erreurs)
        self.assertIn("Revenez à Talvorin", page)
        self.assertEqual(JetonDuTrousseau(), ancien)

    def test_5_wrong_state_is_refused(self):
        ancien = JetonDuTrousseau()
        connexion = Connexion()
        statut, retour = RetourDuFournisseur(Navigateur_connecte(), connexion.adresse)
        self.assertEqual(statut, 302)
        falsifie = retour.replace("state=" + urllib.parse.quote(connexion.parametres["state"], safe=""),
                                  "state=autre-demande")
        self.assertNotEqual(falsifie, retour)
        Navigue(falsifie)
        code, _, erreurs = connexion.fin()
        self.assertNotEqual(code, 0)
        self.assertIn("ne correspond pas à cette demande", erreurs)
        self.assertEqual(JetonDuTrousseau(), ancien)

    def test_6_redirect_to_a_port_not_ours_is_refused(self):
        connexion = Connexion()
        autre = connexion.adresse.replace(urllib.parse.quote(f"127.0.0.1:{PORT_RETOUR}", safe=""),
                                          urllib.parse.quote("127.0.0.1:1", safe=""))
        self.assertNotEqual(autre, connexion.adresse)
        statut, retour = RetourDuFournisseur(Navigateur_connecte(), autre)
        self.assertNotEqual(statut, 302)
        self.assertEqual(retour, "")
        # The user gives up: nothing came back, nothing is kept.
        connexion.processus.terminate()
        connexion.fin()


if __name__ == "__main__":
    unittest.main(verbosity=2)
