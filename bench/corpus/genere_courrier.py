#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generates a realistic mail folder of replies to one questionnaire.

    genere_courrier.py DOSSIER [NOMBRE] [--graine N]

Thousands of distinct senders; plain-text and multipart bodies; quoted-printable,
8-bit and base64 text parts; HTML parts in several styles; a share of
attachments; CR LF and LF files. The same seed always gives the same folder.
"""

import argparse
import base64
import os
import random
import textwrap

PRENOMS = ["Alice", "Bernard", "Chloé", "Denis", "Élodie", "François", "Gaëlle", "Hélène",
           "Inès", "Jérôme", "Karine", "Loïc", "Maëlle", "Noël", "Océane", "Pascal"]
NOMS = ["Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
        "Leroy", "Moreau", "Simon", "Laurent", "Lefèvre", "Michel", "Garcia", "Faure"]
REMARQUES = ["Nous viendrons avec plaisir, à bientôt !", "Pas de préférence particulière.",
             "Je préfère la date de juin ; merci pour l'organisation.", "",
             "Possibilité de covoiturage depuis Montauban, écrire à l'avance.",
             "Mon épouse est végétarienne : est-ce prévu au déjeuner ?"]


def qp(texte, largeur=76):
    """Quoted-printable with soft line breaks, as mail programs write it."""
    lignes = []
    for ligne in texte.split("\n"):
        code = "".join(chr(o) if o in (9, 32) or (33 <= o <= 126 and o != 61) else "=%02X" % o
                       for o in ligne.encode("utf-8"))
        while len(code) > largeur:
            coupe = largeur - 1
            echappement = code.rfind("=", coupe - 2, coupe)
            if echappement != -1:
                coupe = echappement
            lignes.append(code[:coupe] + "=")
            code = code[coupe:]
        lignes.append(code)
    return "\n".join(lignes)


def corps_texte(hasard, reponses):
    lignes = ["Bonjour,", "", "Voici mes réponses :", "",
              "             ------ QUESTIONNAIRE ------",
              "Notre référence  -|Toulouse 02|-  (ne pas modifier)", ""]
    for date, valeur in zip(["14-17 mai", "21-24 juin", "17-20 septembre"], reponses[:3]):
        lignes.append("%s :   -| %s |- (écrire le nombre de personnes entre les deux barres verticales);" % (date, valeur))
        lignes.append("")
    lignes.append("Remarques ou propositions:  -|")
    lignes.extend(textwrap.wrap(reponses[3], 40) or [""])
    lignes.append("|- (écrire entre les deux barres verticales)")
    lignes += ["", "Cordialement,", hasard.choice(PRENOMS)]
    if hasard.random() < 0.3:
        lignes += ["", "> Le secrétaire du choeur-mixte a écrit :", "> Chers membres,"]
    return "\n".join(lignes)


def corps_html(hasard, texte):
    contenu = "".join("<div>%s</div>\n" % (l or "<br>") for l in texte.split("\n"))
    style = hasard.randrange(3)
    if style == 0:
        return '<div dir="ltr">\n' + contenu + "</div>\n"
    if style == 1:
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n" + contenu + "</body></html>\n"
    return "<HTML><BODY>\n" + contenu + "</BODY></HTML>\n"


def partie_texte(hasard, texte):
    codage = hasard.choice(["quoted-printable", "quoted-printable", "8bit", "base64"])
    entete = "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: %s\n\n" % codage
    if codage == "quoted-printable":
        return entete + qp(texte)
    if codage == "base64":
        return entete + "\n".join(textwrap.wrap(base64.b64encode(texte.encode()).decode(), 76))
    return entete + texte


def message(hasard, numero):
    prenom, nom = hasard.choice(PRENOMS), hasard.choice(NOMS)
    adresse = "%s.%s.%d@exemple.fr" % (prenom.lower(), nom.lower(), numero)
    reponses = [str(hasard.randrange(3)) for _ in range(3)] + [hasard.choice(REMARQUES)]
    texte = corps_texte(hasard, reponses)
    entete = [
        "Return-Path: <%s>" % adresse,
        "Received: from mx.exemple.fr (mx.exemple.fr [192.0.2.%d]) by mail.association.fr" % (numero % 250),
        "Message-ID: <%08x.%d@exemple.fr>" % (hasard.getrandbits(32), numero),
        "Date: Mon, 2 Mar 2009 %02d:%02d:00 +0100" % (hasard.randrange(24), hasard.randrange(60)),
        'From: "%s %s" <%s>' % (prenom, nom, adresse) if hasard.random() < 0.7 else "From: " + adresse,
        "To: secretaire@association.fr",
        "Subject: Re: Excursion =?utf-8?Q?=C3=A0?= Toulouse",
        "MIME-Version: 1.0",
    ]
    forme = hasard.random()
    if forme < 0.25:
        corps = partie_texte(hasard, texte)
        return "\n".join(entete) + "\n" + corps + "\n"
    frontiere = "----=_Partie_%d" % numero
    parties = [partie_texte(hasard, texte),
               "Content-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
               + qp(corps_html(hasard, texte))]
    corps = "\n".join("--%s\n%s" % (frontiere, p) for p in parties) + "\n--%s--\n" % frontiere
    type_ = 'Content-Type: multipart/alternative; boundary="%s"' % frontiere
    if hasard.random() < 0.15:
        mixte = "----=_Mixte_%d" % numero
        piece = base64.b64encode(hasard.randbytes(hasard.randrange(10000, 60000))).decode()
        corps = ("--%s\n%s\n\n%s\n--%s\nContent-Type: application/pdf; name=\"programme.pdf\"\n"
                 "Content-Transfer-Encoding: base64\nContent-Disposition: attachment\n\n%s\n--%s--\n"
                 % (mixte, type_, corps, mixte, "\n".join(textwrap.wrap(piece, 76)), mixte))
        type_ = 'Content-Type: multipart/mixed; boundary="%s"' % mixte
    return "\n".join(entete + [type_]) + "\n\n" + corps


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("dossier")
    arguments.add_argument("nombre", type=int, nargs="?", default=20000)
    arguments.add_argument("--graine", type=int, default=2009)
    options = arguments.parse_args()
    hasard = random.Random(options.graine)
    os.makedirs(options.dossier, exist_ok=True)
    for numero in range(options.nombre):
        texte = message(hasard, numero)
        if hasard.random() < 0.5:
            texte = texte.replace("\n", "\r\n")
        with open(os.path.join(options.dossier, "%06d.eml" % numero), "wb") as fichier:
            fichier.write(texte.encode("utf-8"))


if __name__ == "__main__":
    main()
