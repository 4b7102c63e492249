# SPDX-License-Identifier: GPL-3.0-or-later
"""An HTTP client holding a glewlwyd session, as a browser would."""
import json
import ssl
import urllib.error
import urllib.request


class PasDeRedirection(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *arguments):
        return None


class Navigateur:
    def __init__(self, url, autorite):
        self.url = url
        contexte = ssl.create_default_context(cafile=autorite)
        self.ouvreur = urllib.request.build_opener(
            urllib.request.HTTPSHandler(context=contexte), PasDeRedirection())
        # Kept by hand: Python's cookie jar refuses glewlwyd's Domain=localhost.
        self.cookies = {}

    def requete(self, methode, chemin, corps=None, entetes=None):
        """Status, headers and body; redirects are returned, not followed."""
        url = chemin if chemin.startswith("http") else self.url + chemin
        entetes = dict(entetes or {})
        if self.cookies and url.startswith(self.url):
            entetes["Cookie"] = "; ".join(f"{nom}={valeur}" for nom, valeur in self.cookies.items())
        demande = urllib.request.Request(url, data=corps, method=methode, headers=entetes)
        try:
            with self.ouvreur.open(demande, timeout=20) as reponse:
                statut, recus, octets = reponse.status, reponse.headers, reponse.read()
        except urllib.error.HTTPError as erreur:
            statut, recus, octets = erreur.code, erreur.headers, erreur.read()
        for cookie in recus.get_all("Set-Cookie") or []:
            nom, _, valeur = cookie.split(";")[0].partition("=")
            self.cookies[nom.strip()] = valeur.strip()
        return statut, recus, octets

    def json(self, methode, chemin, donnees):
        statut, _, corps = self.requete(methode, chemin, json.dumps(donnees).encode(),
                                        {"Content-Type": "application/json"})
        if statut >= 400:
            raise SystemExit(f"{methode} {chemin}: {statut} {corps[:300]!r}")
        return corps
