#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the replies of this folder, one per mail program's way of answering,
each as NN-style.eml beside NN-style.attendu (the sender record, then every
field as its respondent typed it), then checks them with Python's own mail
reader. Run it from anywhere: python3 genere.py

Every message answers the club's questionnaire below. Where a program quotes
the questionnaire under the reply, the quoted copy holds its empty fields,
which are not answers.
"""

import base64
import email
import email.header
import email.policy
import email.utils
import html
import quopri
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

ICI = Path(__file__).resolve().parent

CLUB = "Club Randonnée <club@randonnee.example>"
CLUB_NOM = "Club Randonnée"
CLUB_ADRESSE = "club@randonnee.example"
REFERENCE = "Sortie 2027"
LIBELLES = ["Référence", "Nom de famille", "Nombre de personnes", "Remarques"]


def questionnaire(vide=" "):
    """The questionnaire as the club sent it."""
    return ["Questionnaire Sortie annuelle", "",
            "Merci de répondre entre les tirets sans les effacer.",
            f"{LIBELLES[0]} : -|{REFERENCE}|-"] + [
        f"{libelle} : -|{vide}|-" for libelle in LIBELLES[1:]] + ["", "Le bureau du club"]


def remplis(valeurs, tirets="{}"):
    """The questionnaire's lines with the respondent's answers, as typed: a
    value holding "\\n" was typed over two lines."""
    lignes = []
    for libelle, valeur in zip(LIBELLES, [REFERENCE] + valeurs):
        lignes += f"{libelle} : -|{valeur}|-".split("\n")
    return lignes


def attendus(valeurs):
    """Each field as the table must show it: parts typed on two lines joined
    by one space, blanks at both ends dropped."""
    return [" ".join(morceau.strip() for morceau in valeur.split("\n")).strip()
            for valeur in [REFERENCE] + valeurs]


def mot_q(texte, charset="utf-8", minuscules=False):
    """An RFC 2047 encoded word, Q form; Thunderbird writes its hex digits in
    lower case."""
    format_octet = "={:02x}" if minuscules else "={:02X}"
    code = "".join("_" if o == 0x20 else chr(o) if chr(o).isalnum() and o < 0x80 or chr(o) in "-!*+/"
                   else format_octet.format(o) for o in texte.encode(charset))
    return f"=?{charset}?Q?{code}?="


def mot_b(octets, charset="utf-8"):
    """An RFC 2047 encoded word, B form, of bytes in `charset`."""
    return f"=?{charset}?B?{base64.b64encode(octets).decode()}?="


def cite(lignes, marque="> "):
    return [(marque + ligne).rstrip() if ligne else marque.rstrip() for ligne in lignes]


# --- Bodies -----------------------------------------------------------------

@dataclass
class Partie:
    entetes: list
    corps: bytes


def encode(octets, transfert):
    if transfert == "quoted-printable":
        return quopri.encodestring(octets)
    if transfert == "base64":
        return base64.encodebytes(octets)
    return octets


def texte(lignes, charset="utf-8", transfert="quoted-printable", sous_type="plain",
          parametres="", codec=None, disposition=None):
    """A text part; `codec` writes the bytes when they are not those of the
    declared charset (Windows-1252 sent as iso-8859-1)."""
    octets = ("\n".join(lignes) + "\n").encode(codec or charset)
    entetes = [f'Content-Type: text/{sous_type}; charset="{charset}"{parametres}',
               f"Content-Transfer-Encoding: {transfert}"]
    if disposition:
        entetes.append(f"Content-Disposition: {disposition}")
    return Partie(entetes, encode(octets, transfert))


def html_de(lignes_propres, avant_citation=(), citees=(), classe_citation='type="cite"', charset="utf-8",
            balisees=False):
    """An HTML body: the respondent's lines (`balisees`: written in HTML
    already), then the quoted questionnaire."""
    def divs(lignes, echappe=True):
        return "".join(f"<div>{(html.escape(l, quote=False) if echappe else l) or '<br>'}</div>\n" for l in lignes)
    corps = divs(lignes_propres, not balisees)
    if avant_citation or citees:
        corps += ("<div>" + "<br>\n".join(html.escape(l, quote=False) for l in avant_citation)
                  + "<br></div>\n<blockquote " + classe_citation + ">\n" + divs(citees)
                  + "</blockquote>\n")
    return [f'<html><head><meta http-equiv="Content-Type" content="text/html; charset={charset}"></head>',
            "<body>", corps.rstrip("\n"), "</body></html>"]


def multipart(sous_type, frontiere, *parties):
    corps = b""
    for partie in parties:
        corps += (f"--{frontiere}\n" + "\n".join(partie.entetes) + "\n\n").encode() + partie.corps
        if not corps.endswith(b"\n"):
            corps += b"\n"
    corps += f"--{frontiere}--\n".encode()
    return Partie([f'Content-Type: multipart/{sous_type};\n boundary="{frontiere}"'], corps)


def piece_jointe(nom, type_mime, octets):
    return Partie([f'Content-Type: {type_mime}; name="{nom}"',
                   f'Content-Disposition: attachment; filename="{nom}"',
                   "Content-Transfer-Encoding: base64"], base64.encodebytes(octets))


# --- Messages ---------------------------------------------------------------

@dataclass
class Reponse:
    nom: str
    style: str
    de: str  # the From header's value as sent, folded lines included
    expediteur: str  # the sender record the table must show
    valeurs: list  # the fields after the reference, as typed; None: the message holds no answer
    corps: Partie
    entetes: list = field(default_factory=list)
    crlf: bool = False
    mime: bool = True
    auteur_dans: str = "From"  # the header naming the author, when a list rewrote From; "joint": the attached reply
    version: str = "plain"  # the version of the text that holds what was typed, where a reply has two


def message(reponse, numero):
    entetes = [f"From: {reponse.de}", f"To: {mot_q(CLUB_NOM)} <{CLUB_ADRESSE}>",
               "Subject: Re: Questionnaire Sortie annuelle",
               f"Date: Wed, 3 Jan 2024 {10 + numero // 10:02d}:{numero % 60:02d}:00 +0100",
               f"Message-ID: <reponse-{numero:02d}@courrier.example>",
               "In-Reply-To: <questionnaire-2027@randonnee.example>"] + reponse.entetes
    if reponse.mime:
        entetes.append("MIME-Version: 1.0")
    octets = ("\n".join(entetes + reponse.corps.entetes) + "\n\n").encode() + reponse.corps.corps
    return octets.replace(b"\n", b"\r\n") if reponse.crlf else octets


def reponses():
    q = questionnaire()
    q2 = questionnaire(vide="  ")

    def propre(valeurs, avant=("Bonjour,", ""), apres=("", "Bonne journée,")):
        return list(avant) + remplis(valeurs) + list(apres)

    liste = []

    def ajoute(nom, style, de, expediteur, valeurs, corps, **reste):
        liste.append(Reponse(nom, style, de, expediteur, valeurs, corps, **reste))

    v = ["Rousseau", "3", "Nous arriverons un peu en retard, merci d’avance\u00a0!"]
    ajoute("recommande-utf8-qp",
           "the form the club recommends: UTF-8 quoted-printable, the filled questionnaire alone",
           '"Paul Rousseau" <paul.rousseau@exemple.fr>', "Paul Rousseau (paul.rousseau@exemple.fr)",
           v, texte(propre(v)))

    v = ["Lefèvre", "2", "Végétariens tous les deux."]
    ajoute("thunderbird-texte",
           "Thunderbird in plain text without flowing: 8-bit UTF-8, \"Le … a écrit :\" then \"> \" quotes",
           f"{mot_q('Hélène Lefèvre', 'UTF-8', minuscules=True)} <helene.lefevre@exemple.fr>", "Hélène Lefèvre (helene.lefevre@exemple.fr)",
           v, texte(propre(v) + ["", f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + cite(q),
                    transfert="8bit"),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Garçon", "4", "Nous viendrons avec les enfants et le chien, s’il est admis dans le car."]
    corps = (["Bonjour,", ""] + remplis(v[:2]) + [
        "Remarques : -|Nous viendrons avec les enfants et le chien, s’il est ",
        "admis dans le car.|-", "", f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"]
        + ["> " + l if l else ">" for l in q])
    ajoute("thunderbird-flowed",
           "Thunderbird with format=flowed, 8 bits: a remark wrapped by the program (its line ends in a space), then the \"> \" quote",
           f"{mot_q('François Garçon', 'UTF-8', minuscules=True)} <f.garcon@exemple.fr>",
           "François Garçon (f.garcon@exemple.fr)", v,
           texte(corps, transfert="8bit", parametres="; format=flowed"),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Ménard", "1", "Je réserve une place près de la fenêtre."]
    corps = (["Bonjour,", ""] + remplis(v[:2]) + [
        "Remarques : -|Je réserve une place près de la fenê ", "tre.|-", "",
        f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + [">" + l for l in q])
    ajoute("thunderbird-flowed-delsp",
           "format=flowed with DelSp=yes: a word wrapped in its middle, the added space to delete",
           f"{mot_q('Anaïs Ménard', 'UTF-8', minuscules=True)} <anais.menard@exemple.fr>", "Anaïs Ménard (anais.menard@exemple.fr)",
           v, texte(corps, transfert="quoted-printable", parametres="; format=flowed; delsp=yes"),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Brûlé", "2", "Arrivée à 9 h 30 précises."]
    ajoute("thunderbird-html",
           "Thunderbird writing HTML alone: moz-cite-prefix then blockquote type=cite, &nbsp; before colons",
           f"{mot_q('Rémi Brûlé', 'UTF-8', minuscules=True)} <remi.brule@exemple.fr>", "Rémi Brûlé (remi.brule@exemple.fr)", v,
           texte([
               '<html><head><meta http-equiv="Content-Type" content="text/html; charset=UTF-8"></head>',
               "<body>", "<p>Bonjour,</p>",
               "<p>R&eacute;f&eacute;rence&nbsp;: -|Sortie 2027|-<br>",
               "Nom de famille&nbsp;: -|<b>Br&ucirc;l&eacute;</b>|-<br>",
               "Nombre de personnes&nbsp;: -|2|-<br>",
               "Remarques&nbsp;: -|Arriv&eacute;e &agrave; 9 h 30 pr&eacute;cises.|-</p>",
               '<div class="moz-cite-prefix">Le 03/01/2024 &agrave; 09:12, Club Randonn&eacute;e a &eacute;crit&nbsp;:<br></div>',
               '<blockquote type="cite" cite="mid:questionnaire-2027@randonnee.example">']
               + [f"{html.escape(l, quote=False)}<br>" for l in q] + ["</blockquote>", "</body></html>"],
               sous_type="html", transfert="8bit"),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Cœurderoy", "5", "Nous paierons 75 € en chèque ; merci d’avance."]
    origine = ["-----Message d'origine-----", f"De : {CLUB}", "Envoyé : mardi 2 janvier 2024 18:00",
               "À : Béatrice Cœurderoy", "Objet : Questionnaire Sortie annuelle", ""]
    ajoute("outlook-1252-message-origine",
           "Outlook: Windows-1252 quoted-printable plain and HTML alternatives, CR LF, \"-----Message d'origine-----\" with the questionnaire unquoted",
           '"=?Windows-1252?Q?B=E9atrice_C=9Curderoy?=" <beatrice@exemple.fr>',
           "Béatrice Cœurderoy (beatrice@exemple.fr)", v,
           multipart("alternative", "----=_NextPart_000_0012_01DA3E2B.5C0FE720",
                     texte(propre(v) + [""] + origine + q2, charset="Windows-1252"),
                     texte(html_de(propre(v), origine, q2, charset="Windows-1252"), charset="Windows-1252",
                           sous_type="html")),
           entetes=["X-Mailer: Microsoft Outlook 16.0", "Content-Language: fr"], crlf=True)

    v = ["N’Diaye", "2", "Nous serons là vers 10\u00a0h."]
    bloc = ["________________________________", f"De : {CLUB}", "Envoyé : mardi 2 janvier 2024 18:00",
            "À : Awa N'Diaye <awa.ndiaye@exemple.fr>", "Objet : Questionnaire Sortie annuelle", ""]
    ajoute("outlook-bloc-de-envoye",
           "Outlook 365: UTF-8 quoted-printable alternatives, CR LF, a \"De : … Envoyé : … À : … Objet :\" block before the questionnaire",
           "Awa N'Diaye <awa.ndiaye@exemple.fr>", "Awa N'Diaye (awa.ndiaye@exemple.fr)", v,
           multipart("alternative", "_000_AM0PR01MB5555_",
                     texte(propre(v) + bloc + q),
                     texte(html_de(propre(v), bloc, q), sous_type="html")),
           entetes=["X-MS-Has-Attach:", "Content-Language: fr-FR"], crlf=True)

    v = ["Delacroix", "3", "Pouvez-vous nous garder trois places à l’avant ?"]
    ajoute("apple-mail",
           "Apple Mail: UTF-8 quoted-printable, \"Le … à …, … a écrit :\" and \"> \" quotes",
           "Claire Delacroix <claire.delacroix@exemple.fr>",
           "Claire Delacroix (claire.delacroix@exemple.fr)", v,
           texte(remplis(v) + ["", "Claire", "", f"> Le 3 janv. 2024 à 09:12, {CLUB} a écrit :", ">"]
                 + cite(q)),
           entetes=["X-Mailer: Apple Mail (2.3774.300.61.1.2)"])

    v = ["Petitjean", "1", ""]
    ajoute("iphone-base64",
           "iPhone: UTF-8 base64, \"Envoyé de mon iPhone\", an empty remark, quote after the signature",
           "Luc Petitjean <luc.petitjean@exemple.fr>", "Luc Petitjean (luc.petitjean@exemple.fr)", v,
           texte(remplis(v) + ["", "Envoyé de mon iPhone", "", f"> Le 3 janv. 2024 à 09:12, {CLUB} a écrit :",
                               ">", ">"] + cite(q), transfert="base64"),
           entetes=["X-Mailer: iPhone Mail (21C66)"])

    v = ["Éluard", "2", "À bientôt,\nEsther"]
    ajoute("iphone-qp",
           "iPhone: quoted-printable plain and HTML alternatives, a remark over two lines",
           f"{mot_q('Esther Éluard')} <esther.eluard@exemple.fr>", "Esther Éluard (esther.eluard@exemple.fr)", v,
           multipart("alternative", "Apple-Mail-5B8E3C1A-2C4F-4D1B",
                     texte(remplis(v) + ["", "Envoyé de mon iPhone", "",
                                         f"> Le 3 janv. 2024 à 09:12, {CLUB} a écrit :", ">"] + cite(q)),
                     texte(html_de(remplis(v) + ["", "Envoyé de mon iPhone"],
                                   [f"Le 3 janv. 2024 à 09:12, {CLUB} a écrit :"], q), sous_type="html")),
           entetes=["X-Mailer: iPhone Mail (21C66)"])

    attribution = attribution_gmail = [f"Le mer. 3 janv. 2024 à 09:12, {CLUB_NOM} <{CLUB_ADRESSE}> a", "écrit :"]
    v = ["Hoarau", "6", "Nous serons six, dont deux enfants de moins de dix ans qui voyageront gratuitement, je crois."]
    ajoute("gmail-qp",
           "Gmail: quoted-printable alternatives, a long remark cut by soft line breaks, attribution wrapped over two lines",
           f"{mot_b('Jérôme Hoarau'.encode(), 'UTF-8')} <jerome.hoarau@gmail.example>", "Jérôme Hoarau (jerome.hoarau@gmail.example)", v,
           multipart("alternative", "000000000000a1b2c3060dd9f0e1",
                     texte(propre(v, apres=()) + [""] + attribution + [""] + cite(q)),
                     texte(html_de(propre(v, apres=()), [" ".join(attribution)], q,
                                   'class="gmail_quote" style="margin:0px 0px 0px 0.8ex"'), sous_type="html")))

    v = ["Châtelain", "2", "Régime sans gluten pour l’une de nous."]
    ajoute("gmail-base64",
           "Gmail: base64 alternatives (many accents), attribution wrapped over two lines",
           f"{mot_b('Odélie Châtelain'.encode(), 'UTF-8')} <odelie.chatelain@gmail.example>",
           "Odélie Châtelain (odelie.chatelain@gmail.example)", v,
           multipart("alternative", "000000000000f4e5d6060dd9f0e2",
                     texte(propre(v, apres=()) + [""] + attribution + [""] + cite(q), transfert="base64"),
                     texte(html_de(propre(v, apres=()), [" ".join(attribution)], q,
                                   'class="gmail_quote" style="margin:0px 0px 0px 0.8ex"'),
                           sous_type="html", transfert="base64")))

    v = ["Kerbrat", " 2 ", "Covoiturage possible depuis Brest."]
    ajoute("k9-mail",
           "K-9 Mail: 8-bit UTF-8, blanks around an answer, signature \"-- \" then the quote",
           "Yann Kerbrat <yann.kerbrat@exemple.fr>", "Yann Kerbrat (yann.kerbrat@exemple.fr)", v,
           texte(remplis(v) + ["-- ", "Envoyé de mon appareil Android avec K-9 Mail.", "",
                               f"Le 3 janvier 2024 09:12:00 CET, {CLUB} a écrit :"] + cite(q), transfert="8bit"),
           entetes=["User-Agent: K-9 Mail for Android"])

    v = ["Østergaard", "3", "Ï comme Ïsabelle : prénom avec tréma."]
    ajoute("evolution",
           "Evolution: UTF-8 quoted-printable, \"Le mercredi … a écrit :\" and \"> \" quotes",
           f"{mot_q('Isabelle Østergaard', 'UTF-8')} <isabelle@exemple.dk>", "Isabelle Østergaard (isabelle@exemple.dk)", v,
           texte(propre(v) + ["", f"Le mardi 02 janvier 2024 à 18:00 +0100, {CLUB_NOM} a écrit :"] + cite(q)),
           entetes=["X-Mailer: Evolution 3.46.4-2"])

    v = ["Béranger", "2", "Rendez-vous à la gare ?"]
    ajoute("mutt-latin1-8bit",
           "mutt: ISO-8859-1 in 8 bits, \"On … wrote:\" and \"> \" quotes",
           "Noel Beranger <noel@exemple.fr>", "Noel Beranger (noel@exemple.fr)", v,
           texte(remplis(v) + ["", "On Tue, Jan 02, 2024 at 06:00:00PM +0100, Club Randonnee wrote:"]
                 + cite(q), charset="iso-8859-1", transfert="8bit"),
           entetes=["User-Agent: Mutt/2.2.12 (2023-09-09)"])

    v = ["Moreau", "2", "Nous apporterons le pique-nique\npour tout le monde."]
    corps = propre(v, apres=()) + ["", f"Le 2024-01-02 18:00, {CLUB_NOM} a écrit :"] + cite(q)
    ajoute("roundcube",
           "Roundcube: UTF-8 format=flowed, 8 bits, a remark typed over two lines (no trailing space: two lines)",
           f'"{mot_q("Sébastien Moreau", "UTF-8")}" <s.moreau@exemple.fr>', "Sébastien Moreau (s.moreau@exemple.fr)", v,
           texte(corps, transfert="8bit", parametres="; format=flowed"),
           entetes=["User-Agent: Roundcube Webmail/1.6.5"])

    v = ["Faure", "4", "Deux adultes, deux ados."]
    zimbra = ["", "----- Mail original -----", f"De: \"{CLUB_NOM}\" <{CLUB_ADRESSE}>",
              "À: \"Lucie Faure\" <lucie.faure@exemple.fr>", "Envoyé: Mardi 2 Janvier 2024 18:00:00",
              "Objet: Questionnaire Sortie annuelle", ""]
    ajoute("zimbra",
           "Zimbra: quoted-printable alternatives, \"----- Mail original -----\" then \"> \" quotes",
           "Lucie Faure <lucie.faure@exemple.fr>", "Lucie Faure (lucie.faure@exemple.fr)", v,
           multipart("alternative", "=_7a3b1c9e-0f2d-4e5a-9b8c-1d2e3f4a5b6c",
                     texte(propre(v) + zimbra + cite(q)),
                     texte(html_de(propre(v), zimbra, q), sous_type="html")),
           entetes=["X-Mailer: Zimbra 9.0.0_GA_4546 (ZimbraWebClient - FF121 (Linux)/9.0.0_GA_4546)"])

    v = ["Lambert", "2", "On sera là !"]
    ajoute("mobile-html-seul",
           "a phone's mail program writing HTML alone: div dir=auto lines, gmail_quote blockquote, base64",
           f"{mot_b('Inès Lambert'.encode(), 'UTF-8')} <ines.lambert@exemple.fr>", "Inès Lambert (ines.lambert@exemple.fr)", v,
           texte(['<html><head><meta http-equiv="Content-Type" content="text/html; charset=UTF-8"></head>',
                  '<body><div dir="auto">Bonjour,</div><div dir="auto"><br></div>']
                 + [f'<div dir="auto">{html.escape(l, quote=False)}</div>' for l in remplis(v)]
                 + ['<br><div class="gmail_quote"><div dir="ltr" class="gmail_attr">'
                    f"Le mer. 3 janv. 2024, 09:12, {html.escape(CLUB)} a écrit&nbsp;:<br></div>",
                    '<blockquote class="gmail_quote" style="margin:0 0 0 .8ex;border-left:1px #ccc solid">']
                 + [f"<div>{html.escape(l, quote=False) or '<br>'}</div>" for l in q]
                 + ["</blockquote></div></body></html>"], sous_type="html", transfert="base64"))

    v = ["Vasseur", "3", "Merci pour l’organisation."]
    ajoute("outlook-mobile-html-seul",
           "Outlook for phones writing HTML alone: a field split by tags, a divRplyFwdMsg block with <b>De :</b>",
           "Hugo Vasseur <hugo.vasseur@outlook.example>", "Hugo Vasseur (hugo.vasseur@outlook.example)", v,
           texte(['<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">',
                  "<style>p {margin:0}</style></head><body>",
                  '<div dir="ltr"><span>Référence : -|<span>Sortie 2027</span>|-</span></div>',
                  '<div dir="ltr">Nom de famille : -|<b>Vasseur</b>|-</div>',
                  '<div dir="ltr">Nombre de personnes : -|3|-</div>',
                  '<div dir="ltr">Remarques : -|Merci pour l&#8217;organisation.|-</div>',
                  '<hr style="display:inline-block;width:98%" tabindex="-1">',
                  '<div id="divRplyFwdMsg" dir="ltr"><font face="Calibri, sans-serif" style="font-size:11pt">'
                  f"<b>De :</b> {html.escape(CLUB)}<br><b>Envoyé :</b> mardi 2 janvier 2024 18:00<br>"
                  "<b>À :</b> Hugo Vasseur<br><b>Objet :</b> Questionnaire Sortie annuelle</font><div>&nbsp;</div></div>"]
                 + [f"<div>{html.escape(l, quote=False) or '&nbsp;'}</div>" for l in q] + ["</body></html>"],
                 sous_type="html", transfert="quoted-printable"))

    v = ["Lefebvre", "2", "Nous prendrons le car de 8\u00a0h."]
    ajoute("reponse-dans-citation",
           "answers typed inside the \"> \" quote of the questionnaire: the own text holds no field",
           "Marc Lefebvre <marc.lefebvre@exemple.fr>", "Marc Lefebvre (marc.lefebvre@exemple.fr)", v,
           texte(["Bonjour, voici mes réponses dans votre message.", "", "Marc", "",
                  f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + cite(questionnaire()[:3] + remplis(v) + ["", "Le bureau du club"])),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Saint-Éloi", "2", "Ma femme a du mal à marcher,\nun trajet court serait bienvenu."]
    ajoute("reponse-dans-citation-deux-lignes",
           "Apple Mail, answers typed inside the quote, a remark over two quoted lines",
           f"{mot_q('Gérard Saint-Éloi')} <gerard@exemple.fr>", "Gérard Saint-Éloi (gerard@exemple.fr)", v,
           texte(["Voilà !", "", f"> Le 3 janv. 2024 à 09:12, {CLUB} a écrit :", ">"]
                 + cite(questionnaire()[:3] + remplis(v) + ["", "Le bureau du club"])))

    v = ["Rousseau", "2", "Maëlle et sa sœur."]
    ajoute("nom-q-iso8859-1",
           "sender name as one ISO-8859-1 Q encoded word",
           "=?iso-8859-1?Q?Ma=EBlle_Rousseau?= <maelle.rousseau@exemple.fr>",
           "Maëlle Rousseau (maelle.rousseau@exemple.fr)", v, texte(propre(v) + [""] + cite(q)))

    v = ["Da Costa", "1", "Je serai seule."]
    ajoute("nom-b-utf8",
           "sender name as one UTF-8 B encoded word",
           f"{mot_b('João Da Costa'.encode())} <joao.dacosta@exemple.pt>",
           "João Da Costa (joao.dacosta@exemple.pt)", v, texte(propre(v) + [""] + cite(q)))

    v = ["Fontaine-Lévêque", "3", "Nous viendrons à trois."]
    ajoute("nom-plusieurs-mots-codes",
           "sender name in several encoded words (Q then B, the blank between them ignored, a letter's bytes cut between two words)",
           "=?utf-8?Q?Zo=C3=A9_Fontaine-L=C3?= " + mot_b("Lévêque".encode()[2:]) + " <zoe.fontaine@exemple.fr>",
           "Zoé Fontaine-Lévêque (zoe.fontaine@exemple.fr)", v, texte(propre(v) + [""] + cite(q)))

    v = ["Fontaine", "2", "Nous arrivons la veille."]
    ajoute("nom-mot-code-entre-guillemets",
           "an encoded word inside double quotes, as some webmails write it",
           '"=?utf-8?Q?Zo=C3=A9_Fontaine?=" <zoe@fontaine.example>',
           "Zoé Fontaine (zoe@fontaine.example)", v, texte(propre(v) + [""] + cite(q)))

    v = ["Martin", "2", "Rien à signaler."]
    ajoute("nom-ancienne-forme",
           "the old \"address (Name)\" form with a run of blanks in the name",
           "jean.martin@exemple.fr (Jean   Martin)", "Jean Martin (jean.martin@exemple.fr)", v,
           texte(propre(v) + [""] + cite(q)))

    v = ["Dupré", "2", "Nous partagerons la voiture de Sophie."]
    ajoute("from-plie",
           "a From header folded over two lines between two encoded words",
           "=?utf-8?Q?Marie-H=C3=A9l=C3=A8ne?=\n =?utf-8?Q?_Dupr=C3=A9?= <mh.dupre@exemple.fr>",
           "Marie-Hélène Dupré (mh.dupre@exemple.fr)", v, texte(propre(v) + [""] + cite(q)))

    v = ["Bérézina", "2", "Nous souhaiterions connaître l’horaire précis du départ depuis la mairie, et aussi du retour."]
    corps = texte(propre(v) + [""] + cite(q))
    # A soft line break may also stand between the two bytes of one letter.
    corps.corps = corps.corps.replace(b"conna=C3=AEtre", b"conna=C3=\n=AEtre", 1)
    ajoute("qp-coupure-dans-mot",
           "UTF-8 quoted-printable whose soft line breaks fall inside a word and between the two bytes of one letter",
           f"{mot_q('Armelle Bérézina')} <armelle@exemple.fr>", "Armelle Bérézina (armelle@exemple.fr)", v,
           corps)

    v = ["Lévêque", "3", "Végétarienne ; arrivée vers 9\u00a0h, merci d’avance\u00a0!"]
    ajoute("qp-latin1",
           "ISO-8859-1 quoted-printable (=E9, =A0) written with Windows-1252's apostrophe =92, as Outlook Express did",
           "Solene Leveque <solene@exemple.fr>", "Solene Leveque (solene@exemple.fr)", v,
           texte(propre(v) + ["", "-----Message d'origine-----"] + q, charset="iso-8859-1", codec="cp1252"),
           entetes=["X-Mailer: Microsoft Outlook Express 6.00.2900.5931"], crlf=True)

    v = ["ÉTIENNE-ÀLVAREZ", "2", "ŒUVRE commune : 12,50 € par personne, Ça nous va. Ô joie !"]
    ajoute("majuscules-oe-euro",
           "capital accented letters, œ and Œ, the euro sign, in UTF-8 quoted-printable",
           f"{mot_q('Émilie Étienne-Àlvarez', 'UTF-8')} <emilie@exemple.fr>",
           "Émilie Étienne-Àlvarez (emilie@exemple.fr)", v, texte(propre(v) + [""] + cite(q)))

    v = ["Girard", "2", "Certificat médical en pièce jointe."]
    ajoute("piece-jointe-mixed",
           "multipart/mixed: the text part, then a PDF attachment",
           "Paul Girard <paul.girard@exemple.fr>", "Paul Girard (paul.girard@exemple.fr)", v,
           multipart("mixed", "------------mixte4F1B2C3D",
                     texte(propre(v) + ["", f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + cite(q)),
                     piece_jointe("certificat.pdf", "application/pdf",
                                  b"%PDF-1.4\n% -|Faux|- dans la piece jointe\n%%EOF\n")),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Nguyen", "4", "Nous venons avec nos voisins."]
    ajoute("piece-jointe-texte-avant",
           "multipart/mixed whose first text/plain part is an attachment holding last year's fields: the body comes after",
           "Thi Nguyen <thi.nguyen@exemple.fr>", "Thi Nguyen (thi.nguyen@exemple.fr)", v,
           multipart("mixed", "------------mixte9A8B7C6D",
                     texte(["Référence : -|Sortie 2026|-", "Nom de famille : -|Nguyen|-",
                            "Nombre de personnes : -|7|-", "Remarques : -|L’an dernier.|-"],
                           transfert="8bit", disposition='attachment; filename="reponse-2026.txt"'),
                     texte(propre(v) + [""] + cite(q))))

    v = ["Perrin", "2", "Nous aurons des bâtons de marche."]
    ajoute("alternative-dans-mixed",
           "multipart/mixed holding multipart/alternative (plain and HTML) and a text attachment after it",
           f"{mot_q('Agnès Perrin', 'UTF-8', minuscules=True)} <agnes.perrin@exemple.fr>", "Agnès Perrin (agnes.perrin@exemple.fr)", v,
           multipart("mixed", "mixte-exterieur-1",
                     multipart("alternative", "alternative-interieure-2",
                               texte(propre(v) + ["", f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + cite(q)),
                               texte(html_de(propre(v), [f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"], q),
                                     sous_type="html")),
                     texte(["Liste du matériel : -|bâtons|-"], transfert="8bit",
                           disposition='attachment; filename="materiel.txt"')))

    v = ["Chevalier", "3", "Pouvons-nous venir avec notre chien ?"]
    ajoute("message-original-thunderbird",
           "older Thunderbird: \"-------- Message original --------\" and a Sujet/Date/De/Pour block, questionnaire unquoted",
           "Bruno Chevalier <bruno.chevalier@exemple.fr>", "Bruno Chevalier (bruno.chevalier@exemple.fr)", v,
           texte(propre(v) + ["", "-------- Message original --------",
                              "Sujet : Questionnaire Sortie annuelle", "Date : Tue, 2 Jan 2024 18:00:00 +0100",
                              f"De : {CLUB}", "Pour : bruno.chevalier@exemple.fr", ""] + q2),
           entetes=["User-Agent: Mozilla/5.0 Thunderbird/52.9.1"])

    v = ["Smith", "2", "Two of us, thank you."]
    ajoute("original-message-outlook",
           "English Outlook: \"-----Original Message-----\" with From/Sent/To/Subject, questionnaire unquoted, CR LF",
           "john.smith@example.co.uk", "john.smith@example.co.uk", v,
           texte(remplis(v) + ["", "John", "", "-----Original Message-----", f"From: {CLUB}",
                               "Sent: Tuesday, January 2, 2024 6:00 PM", "To: john.smith@example.co.uk",
                               "Subject: Questionnaire Sortie annuelle", ""] + q2),
           entetes=["X-Mailer: Microsoft Outlook 16.0"], crlf=True)

    v = ["Leroy", "2", "Nous serons ponctuels."]
    ajoute("sans-mime",
           "a message without any MIME header: UTF-8 text in 8 bits, read in its own bytes",
           '"Anne Leroy" <anne.leroy@exemple.fr>', "Anne Leroy (anne.leroy@exemple.fr)", v,
           Partie([], ("\n".join(remplis(v) + ["", "Anne"]) + "\n").encode()), mime=False)

    v = [" Le Goff", " 2  ", "Pas de remarque.   "]
    ajoute("thunderbird-html-espaces-insecables",
           "Thunderbird writing HTML alone: blanks typed around answers written as &nbsp;",
           "Erwan Le Goff <erwan.legoff@exemple.fr>", "Erwan Le Goff (erwan.legoff@exemple.fr)", v,
           texte(['<html><head><meta http-equiv="Content-Type" content="text/html; charset=UTF-8"></head>',
                  "<body>", "<p>Bonjour,</p>", "<p>"]
                 + [f"{html.escape(l, quote=False)}<br>".replace("  ", " &nbsp;").replace("-| ", "-|&nbsp;")
                    .replace(" |-", "&nbsp;|-") for l in remplis(v)]
                 + ["</p>", "</body></html>"], sous_type="html", transfert="8bit"),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Vidal", "3", "Pas de préférence pour les dates\nmais plutôt le week-end."]
    rempli = questionnaire()[:3] + remplis(v[:2])
    ajoute("thunderbird-html-reponse-dans-citation-coupee",
           "Thunderbird in HTML, answers typed inside the quote: Enter in the remark ended the blockquote, the rest of its line quoted again",
           "Sylvie Vidal <sylvie.vidal@exemple.fr>", "Sylvie Vidal (sylvie.vidal@exemple.fr)", v,
           texte(['<html><head><meta http-equiv="Content-Type" content="text/html; charset=UTF-8"></head>',
                  "<body>", "<p>Bonjour, mes réponses sont dans votre message.</p>",
                  '<div class="moz-cite-prefix">Le 03/01/2024 &agrave; 09:12, Club Randonn&eacute;e a &eacute;crit&nbsp;:<br></div>',
                  '<blockquote type="cite" cite="mid:questionnaire-2027@randonnee.example">']
                 + [f"{html.escape(l, quote=False)}<br>" for l in rempli]
                 + ["Remarques : -|Pas de préférence pour les dates</blockquote>",
                    "mais plutôt le week-end.<br>", '<blockquote type="cite">&nbsp;|-<br>', "<br>",
                    "Le bureau du club<br>", "</blockquote>", "</body></html>"],
                 sous_type="html", transfert="8bit"),
           entetes=["User-Agent: Mozilla Thunderbird"])

    v = ["Aubert", "2", "Nous arriverons par le train\nde 8 h 12, s’il roule,\npuis à pied."]
    lignes = cite(questionnaire()[:3] + remplis(v[:2]))
    ajoute("roundcube-reponse-dans-citation-coupee",
           "Roundcube, format=flowed, answers typed inside the quote: a remark over three lines, the quote ended at each Enter",
           "Denis Aubert <denis.aubert@exemple.fr>", "Denis Aubert (denis.aubert@exemple.fr)", v,
           texte(["Bonjour,", "", f"Le 2024-01-02 18:00, {CLUB_NOM} a écrit :"] + lignes
                 + ["> Remarques : -|Nous arriverons par le train", "de 8 h 12, s’il roule,", "puis à pied.",
                    ">  |-", ">", "> Le bureau du club"], transfert="8bit", parametres="; format=flowed"),
           entetes=["User-Agent: Roundcube Webmail/1.6.5"])

    # Lists that may not send in their members' names write their own address
    # in From and name the member elsewhere.
    liste_google = ["List-Post: <https://groups.google.com/group/choristes/post>, <mailto:choristes@googlegroups.com>",
                    "List-ID: <choristes.googlegroups.com>",
                    "Mailing-list: list choristes@googlegroups.com; contact choristes+owners@googlegroups.com"]
    v = ["Müller", "1", "Je chante chez les basses."]
    ajoute("liste-google-groups",
           "Google Groups replying to the group: From \"'Name' via Group\", Reply-To the group, the member in X-Original-From",
           '"' + mot_q("'Thomas Müller' via Choristes", "UTF-8") + '" <choristes@googlegroups.com>',
           "Thomas Müller (thomas.muller@exemple.fr)", v, texte(propre(v) + [""] + cite(q)),
           entetes=["Reply-To: choristes@googlegroups.com",
                    f"X-Original-From: {mot_q('Thomas Müller', 'UTF-8')} <thomas.muller@exemple.fr>",
                    "X-Original-Sender: thomas.muller@exemple.fr"] + liste_google,
           auteur_dans="X-Original-From")

    liste_mailman = ["List-Id: Choristes du jeudi <choristes.listes.exemple.org>",
                     "List-Post: <mailto:choristes@listes.exemple.org>", "X-BeenThere: choristes@listes.exemple.org",
                     "X-Mailman-Version: 2.1.39"]
    v = ["Roux", "2", "Nous serons deux altos."]
    ajoute("liste-mailman-reply-to",
           "Mailman rewriting From as \"Name via List\" and putting the member in Reply-To",
           f'"{mot_q("Hélène Roux via Choristes", "UTF-8")}" <choristes@listes.exemple.org>',
           "Hélène Roux (helene.roux@exemple.fr)", v, texte(propre(v) + [""] + cite(q)),
           entetes=[f"Reply-To: {mot_q('Hélène Roux', 'UTF-8')} <helene.roux@exemple.fr>"] + liste_mailman,
           auteur_dans="Reply-To")

    v = ["Petit", "1", "Ténor."]
    ajoute("liste-mailman-cc",
           "Mailman whose replies go to the list: Reply-To the list, the member in Cc beside another person",
           '"Jean Petit via Choristes" <choristes@listes.exemple.org>', "Jean Petit (jean.petit@exemple.fr)", v,
           texte(propre(v) + [""] + cite(q)),
           entetes=["Reply-To: Choristes du jeudi <choristes@listes.exemple.org>",
                    "Cc: Marie Dupont <marie.dupont@exemple.fr>, Jean Petit <jean.petit@exemple.fr>"] + liste_mailman,
           auteur_dans="Cc")

    v = ["Bernard", "2", "Soprano et alto."]
    ajoute("liste-groups-io",
           "groups.io: From \"Name via groups.io\" with the member's address inside the list's, Reply-To the group",
           '"Luc Bernard via groups.io" <luc.bernard=exemple.fr@groups.io>', "Luc Bernard (luc.bernard@exemple.fr)", v,
           texte(propre(v) + [""] + cite(q)),
           entetes=["Reply-To: main@choristes.groups.io", "List-Id: <choristes.groups.io>",
                    "List-Post: <mailto:main@choristes.groups.io>", "Mailing-List: list main@choristes.groups.io"],
           auteur_dans="From=")

    v = ["Vial", "1", "Alto."]
    ajoute("liste-sans-auteur",
           "a list (Sympa) that rewrote From and names the member nowhere else: the From line stays",
           '"Anne Vial via Choristes" <choristes@listes.exemple.fr>',
           "Anne Vial via Choristes (choristes@listes.exemple.fr)", v, texte(propre(v) + [""] + cite(q)),
           entetes=["List-Id: <choristes.listes.exemple.fr>", "List-Post: <mailto:choristes@listes.exemple.fr>"])

    v = ["Caron", "2", "Basse et ténor."]
    ajoute("liste-sans-reecriture",
           "a list that keeps its members' From and sets Reply-To to itself: the From line is the member",
           "Paul Caron <paul.caron@exemple.fr>", "Paul Caron (paul.caron@exemple.fr)", v,
           texte(propre(v) + [""] + cite(q)),
           entetes=["Reply-To: Choristes du jeudi <choristes@listes.exemple.org>"] + liste_mailman)

    # Yahoo Mail writes every run of spaces of its plain part as no-break and
    # plain spaces by turns, indents the original by one space and gives it
    # no quote marks.
    def yahoo(ligne):
        return re.sub(r" {2,}", lambda m: "".join("\u00a0" if i % 2 == 0 else " " for i in range(len(m.group()))),
                      ligne)

    v = ["Marchand", "2   ", " " * 20]
    attribution = (f"    Le mercredi 3 janvier 2024 à 09:12:00 UTC+1, {CLUB_NOM} <{CLUB_ADRESSE}> a écrit :  ")
    lignes = ["Bonjour,", ""] + remplis(v) + ["", "Julie", "", attribution, ""] + [" " + l for l in q]
    ajoute("yahoo-insecables-original-sans-citation",
           "Yahoo Mail: blanks around answers as no-break and plain spaces by turns, the questionnaire below \"Le … a écrit :\" without quote marks",
           "Julie Marchand <julie.marchand@yahoo.example>", "Julie Marchand (julie.marchand@yahoo.example)", v,
           multipart("alternative", "----=_Part_1234567_890123456.1704273120000",
                     texte([yahoo(l).replace(" :", "\u00a0:") for l in lignes]),
                     texte(html_de(propre(v, apres=("", "Julie")), [attribution.strip()], q,
                                   'class="yahoo_quoted"'), sous_type="html")),
           entetes=["X-Mailer: WebService/1.1.21952 YMailNorrin"])

    v = ["Walker", "2", "Two of us."]
    ajoute("aol-original-sans-citation",
           "AOL Mail in English: the questionnaire below \"On … wrote:\" indented by a space, without quote marks",
           "Emma Walker <emma.walker@aol.example>", "Emma Walker (emma.walker@aol.example)", v,
           texte(remplis(v) + ["", "Emma", "", "",
                               f"On Wednesday, January 3, 2024, 09:12:00 AM GMT+1, {CLUB} wrote:", ""]
                 + [" " + l for l in q]),
           entetes=["X-Mailer: WebService/1.1.21952 AolMailNorrin"])

    # Composers that write both versions mark bold, italics and underlining
    # in the plain one; the HTML one holds what was typed.
    v = ["Girard", "1", "Arrivée vers 10 h."]
    ajoute("gmail-gras",
           "Gmail: answers typed in bold, written *…* in the plain alternative",
           f"{mot_q('Léa Girard')} <lea.girard@gmail.example>", "Léa Girard (lea.girard@gmail.example)", v,
           multipart("alternative", "000000000000b7c8d9060dd9f0e3",
                     texte(propre(["*Girard*", "*1*", "Arrivée vers *10 h*."], apres=()) + [""] + attribution_gmail
                           + [""] + cite(q)),
                     texte(html_de(propre(["<b>Girard</b>", "<b>1</b>", "Arrivée vers <b>10 h</b>."], apres=()),
                                   [" ".join(attribution_gmail)], q,
                                   'class="gmail_quote" style="margin:0px 0px 0px 0.8ex"', balisees=True),
                           sous_type="html")), version="html")

    v = ["Perrin", "  2  ", "Nous viendrons vraiment à deux."]
    tb = propre(["Perrin", "  2  ", "Nous viendrons /vraiment/ à _deux_."], apres=())
    tb = [l.replace("-|  2  |-", "-*|  2  |*-") for l in tb]
    ajoute("thunderbird-gras-italique",
           "Thunderbird writing both versions: the bars of a field bolded (-*|  2  |*-), italics /…/ and underlining _…_ in the plain one",
           "Marc Perrin <marc.perrin@exemple.fr>", "Marc Perrin (marc.perrin@exemple.fr)", v,
           multipart("alternative", "------------A1B2C3D4E5F6A7B8C9D0E1F2",
                     texte(tb + ["", f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + cite(q), transfert="8bit",
                           parametres="; format=flowed"),
                     texte(html_de([l.replace("-|  2  |-", "-<b>|&nbsp; 2 &nbsp;|</b>-") for l in propre(
                         ["Perrin", "  2  ", "Nous viendrons <i>vraiment</i> à <u>deux</u>."], apres=())],
                         [f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"], q, balisees=True),
                           sous_type="html", transfert="8bit")),
           entetes=["User-Agent: Mozilla Thunderbird"], version="html")

    # A reply forwarded as an attachment.
    v = ["Martin", "2", "Je renvoie ma réponse, la première est partie à la mauvaise adresse."]
    reponse_jointe = message_joint(
        "claire.martin@exemple.fr", "Re: Questionnaire Sortie annuelle", "<reponse-jointe-1@exemple.fr>",
        texte(propre(v) + ["", f"Le 03/01/2024 à 09:12, {CLUB_NOM} a écrit :"] + cite(q), transfert="8bit"))
    ajoute("thunderbird-reponse-jointe-8bit",
           "Thunderbird forwarding the respondent's own reply as an attachment: message/rfc822 in 8 bits, her text without a field",
           "Claire Martin <claire.martin@exemple.fr>", "Claire Martin (claire.martin@exemple.fr)", v,
           multipart("mixed", "------------0F1E2D3C4B5A69788796A5B4",
                     texte(["Bonjour,", "", "Je vous renvoie ma réponse en pièce jointe.", "", "Claire"],
                           transfert="8bit", parametres="; format=flowed"),
                     Partie(['Content-Type: message/rfc822; name="Re: Questionnaire Sortie annuelle.eml"',
                             'Content-Disposition: attachment; filename="Re: Questionnaire Sortie annuelle.eml"'],
                            reponse_jointe)),
           entetes=["User-Agent: Mozilla Thunderbird"], auteur_dans="joint")

    v = ["Morel", "4", "Réponse de Jean, transmise par sa femme."]
    reponse_jointe = message_joint(
        f"{mot_q('Jean Morel')} <jean.morel@exemple.fr>", "Re: Questionnaire Sortie annuelle",
        "<reponse-jointe-2@exemple.fr>", texte(propre(v) + [""] + attribution_gmail + [""] + cite(q)))
    ajoute("gmail-reponse-jointe-base64",
           "Gmail forwarding someone else's reply as an attachment: message/rfc822 in base64, the sender of the attached reply answered",
           "Anne Morel <anne.morel@gmail.example>", "Jean Morel (jean.morel@exemple.fr)", v,
           multipart("mixed", "000000000000c1d2e3060dd9f0e4",
                     multipart("alternative", "000000000000c1d2e2060dd9f0e5",
                               texte(["Voici la réponse de Jean."]), texte(html_de(["Voici la réponse de Jean."]),
                                                                            sous_type="html")),
                     Partie(['Content-Type: message/rfc822; name="Re: Questionnaire Sortie annuelle.eml"',
                             'Content-Disposition: attachment; filename="Re: Questionnaire Sortie annuelle.eml"',
                             "Content-Transfer-Encoding: base64"], base64.encodebytes(reponse_jointe))),
           auteur_dans="joint")

    v = ["Lebrun", "5", "Trois adultes et deux enfants."]
    ajoute("iphone-photo-au-milieu",
           "iPhone: a photo inserted in the middle of the text, text/plain then image/jpeg then text/plain holding the questionnaire",
           "Nadia Lebrun <nadia.lebrun@exemple.fr>", "Nadia Lebrun (nadia.lebrun@exemple.fr)", v,
           multipart("mixed", "Apple-Mail-7C2D9E4F-1A3B-4C5D-8E9F-0A1B2C3D4E5F",
                     texte(["Bonjour,", "", "Voici la photo de l’an dernier :"]),
                     Partie(['Content-Type: image/jpeg; name="IMG_0042.jpeg"',
                             'Content-Disposition: inline; filename="IMG_0042.jpeg"',
                             "Content-Transfer-Encoding: base64"],
                            base64.encodebytes(b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" + bytes(range(64)) + b"\xff\xd9")),
                     texte(remplis(v) + ["", "Envoyé de mon iPhone", "",
                                         f"> Le 3 janv. 2024 à 09:12, {CLUB} a écrit :", ">"] + cite(q))),
           entetes=["X-Mailer: iPhone Mail (21C66)"])

    v = ["Marin", "1", "Soprano."]
    ajoute("liste-adresse-sans-nom",
           "Mailman rewriting the From of a member who gave no name as \"address via List\", the member in Reply-To: the bare address",
           '"alice.marin@exemple.org via Choristes" <choristes@listes.exemple.org>', "alice.marin@exemple.org", v,
           texte(propre(v) + [""] + cite(q)),
           entetes=["Reply-To: alice.marin@exemple.org"] + liste_mailman, auteur_dans="Reply-To")

    # The questionnaire attached as it was sent is no reply.
    questionnaire_envoye = ("\n".join(
        [f"From: {mot_q(CLUB_NOM)} <{CLUB_ADRESSE}>", "To: ancien.membre@exemple.fr",
         "Subject: Questionnaire Sortie annuelle", "Date: Tue, 2 Jan 2024 18:00:00 +0100",
         "Message-ID: <questionnaire-2027@randonnee.example>", "MIME-Version: 1.0",
         'Content-Type: text/plain; charset="utf-8"', "Content-Transfer-Encoding: 8bit", ""] + q) + "\n").encode()
    ajoute("rapport-de-non-remise",
           "Postfix returning the questionnaire to an address that no longer exists: multipart/report with the questionnaire as message/rfc822, no answer",
           "Mail Delivery System <MAILER-DAEMON@courrier.example>", "Mail Delivery System (MAILER-DAEMON@courrier.example)",
           None, multipart("report; report-type=delivery-status", "8C3A21F0B2.1704214800/courrier.example",
                         texte(["This is the mail system at host courrier.example.", "",
                                "I'm sorry to have to inform you that your message could not",
                                "be delivered to one or more recipients.", "",
                                "<ancien.membre@exemple.fr>: host mx.exemple.fr said: 550 5.1.1 User unknown"],
                               charset="us-ascii", transfert="7bit"),
                         Partie(["Content-Type: message/delivery-status"],
                                b"Reporting-MTA: dns; courrier.example\n\nFinal-Recipient: rfc822; ancien.membre@exemple.fr\n"
                                b"Action: failed\nStatus: 5.1.1\n"),
                         Partie(["Content-Type: message/rfc822", "Content-Description: Undelivered Message"],
                                questionnaire_envoye)))
    return liste


def message_joint(de, sujet, identifiant, corps):
    """A reply as it stands attached to a message: its header and its body."""
    entetes = [f"From: {de}", f"To: {mot_q(CLUB_NOM)} <{CLUB_ADRESSE}>", f"Subject: {sujet}",
               "Date: Wed, 3 Jan 2024 09:30:00 +0100", f"Message-ID: {identifiant}",
               "In-Reply-To: <questionnaire-2027@randonnee.example>", "MIME-Version: 1.0"]
    return ("\n".join(entetes + corps.entetes) + "\n\n").encode() + corps.corps


# --- Writing and checking -----------------------------------------------------

def nom_de_fichier(numero, reponse):
    return f"{numero:02d}-{reponse.nom}"


def ecrit(liste):
    for numero, reponse in enumerate(liste, 1):
        base = ICI / nom_de_fichier(numero, reponse)
        base.with_suffix(".eml").write_bytes(message(reponse, numero))
        lignes = [reponse.expediteur] + (attendus(reponse.valeurs) if reponse.valeurs is not None else [])
        base.with_suffix(".attendu").write_text("\n".join(lignes) + "\n", encoding="utf-8")
    (ICI / "LISEZMOI.md").write_text(
        "# Replies as mail programs write them\n\n"
        "Written by `genere.py` (run it again after changing it; it checks what it wrote).\n"
        "Each `NN-style.eml` answers the club's questionnaire; beside it, `NN-style.attendu` holds the\n"
        "sender record the table must show, then each field (reference first) as its respondent typed it.\n"
        "Where the reply quotes the questionnaire, the quoted copy's empty fields are not answers.\n\n"
        + "".join(f"- `{nom_de_fichier(n, r)}.eml`: {r.style}.\n" for n, r in enumerate(liste, 1)),
        encoding="utf-8")


def deplie_flowed(texte, delsp):
    sortie = []
    for ligne in texte.split("\n"):
        profondeur = len(ligne) - len(ligne.lstrip(">"))
        contenu = ligne[profondeur:]
        contenu = contenu[1:] if contenu.startswith(" ") else contenu
        if sortie and sortie[-1][2] and sortie[-1][0] == profondeur:
            precedent = sortie.pop()
            contenu = (precedent[1][:-1] if delsp else precedent[1]) + contenu
        sortie.append((profondeur, contenu, contenu.endswith(" ") and contenu != "-- "))
    return "\n".join(contenu for _, contenu, _ in sortie)


def parties_du_message(message_lu):
    """Its parts, without those of the messages attached to it."""
    if message_lu.get_content_type() == "message/rfc822":
        return
    yield message_lu
    if message_lu.is_multipart():
        for partie in message_lu.get_payload():
            yield from parties_du_message(partie)


def texte_lisible(message_lu, version="plain"):
    """The reply's text as Python reads it: every text/plain part that is not
    an attachment, in order, else the text/html ones (`version` "html": the
    other way round); with the parts' subtype."""
    parties = [p for p in parties_du_message(message_lu) if not p.is_multipart()]
    for sous_type in (version, "html" if version == "plain" else "plain"):
        textes = []
        for partie in parties:
            if partie.get_content_type() == f"text/{sous_type}" and partie.get_content_disposition() != "attachment":
                octets = partie.get_payload(decode=True)
                charset = (partie.get_content_charset() or "utf-8").replace("iso-8859-1", "cp1252")
                texte = octets.decode(charset).replace("\r\n", "\n")
                if partie.get_param("format") == "flowed":
                    texte = deplie_flowed(texte, partie.get_param("delsp") == "yes")
                textes.append(texte)
        if textes:
            return sous_type, "\n".join(textes)
    return "plain", ""


def message_joint_lu(message_lu):
    """The first message attached, in 8 bits or in base64."""
    for partie in message_lu.walk():
        if partie.get_content_type() == "message/rfc822":
            interieur = partie.get_payload(0)
            if partie.get("Content-Transfer-Encoding", "").lower() != "base64":
                return interieur
            # Python reads the base64 lines as the body of a message without header.
            return email.message_from_bytes(base64.b64decode(interieur.get_payload()), policy=email.policy.compat32)
    return None


# Where the respondent's own text ends: a quoted line or a reply header.
DEBUT_DE_CITATION = re.compile(
    r"^[ \t\u00a0]*(>|(Le|On) .*\d|-----Message d'origine-----|-------- Message original --------"
    r"|-----Original Message-----|----- Mail original -----|_{10,}|De ?:)", re.M)
DEBUT_DE_CITATION_HTML = re.compile(r'<blockquote|class="(gmail_quote|moz-cite-prefix)"|id="divRplyFwdMsg"')


def texte_propre_et_entier(message_lu, version="plain"):
    sous_type, texte = texte_lisible(message_lu, version)
    debut = (DEBUT_DE_CITATION_HTML if sous_type == "html" else DEBUT_DE_CITATION).search(texte)
    propre = texte[:debut.start()] if debut else texte
    if sous_type == "html":
        # A browser shows &nbsp; as a space, and the words of a line in bold
        # or italics where they stand.
        propre, texte = (html.unescape(re.sub(r"<[^>]*>", " ", re.sub(r"</?(b|i|u)>", "", t))).replace("\u00a0", " ")
                         for t in (propre, texte))
    return propre, texte


def champs(texte):
    """The fields between markers, quote marks and line breaks aside."""
    texte = re.sub(r"(?m)^(> ?)+", "", texte)
    # No-break spaces at a field's ends are blanks too.
    return [re.sub(r"[ \t\r\n]+", " ", champ).strip(" \t\r\n\u00a0")
            for champ in re.findall(r"-\|(.*?)\|-", texte, re.S)]


def nom_lu(nom):
    nom = str(email.header.make_header(email.header.decode_header(nom)))
    return re.sub(r"[ \t]+", " ", nom).strip()


def expediteur_lu(message_lu, auteur_dans="From"):
    """The sender record as the header `auteur_dans` names it; "From=" reads
    the member's address inside the list's, named as the list names them."""
    if auteur_dans == "From=":
        nom, adresse = email.utils.parseaddr(message_lu["From"])
        local, _, _ = adresse.rpartition("@")
        return f"{nom_lu(nom).split(' via ')[0]} ({local.replace('=', '@')})"
    boites = email.utils.getaddresses(re.sub(r"\r?\n", "", str(v)) for v in message_lu.get_all(auteur_dans))
    return [f"{nom_lu(nom)} ({adresse})" if nom else adresse for nom, adresse in boites]


def verifie(liste):
    erreurs = []
    for numero, reponse in enumerate(liste, 1):
        base = ICI / nom_de_fichier(numero, reponse)
        lu = email.message_from_bytes(base.with_suffix(".eml").read_bytes(), policy=email.policy.compat32)
        attendu = base.with_suffix(".attendu").read_text(encoding="utf-8").split("\n")[:-1]
        if reponse.auteur_dans == "joint":
            # The attached reply's sender answered, unless she forwards it.
            porteur, lu = lu, message_joint_lu(lu)
            lus = expediteur_lu(lu)
            if email.utils.parseaddr(str(porteur["From"]))[1] == email.utils.parseaddr(str(lu["From"]))[1]:
                lus = expediteur_lu(porteur)
        else:
            lus = expediteur_lu(lu, reponse.auteur_dans)
        if attendu[0] != lus and attendu[0] not in lus:
            erreurs.append(f"{base.name}: sender {lus!r}, expected {attendu[0]!r}")
        propre, entier = texte_propre_et_entier(lu, reponse.version)
        # Answers typed inside the quote stand nowhere else; every other
        # reply holds its answers in its own text, and the quoted copy only
        # the empty fields.
        lus = champs(entier) if "dans-citation" in reponse.nom else champs(propre)
        if "dans-citation" in reponse.nom and champs(propre):
            erreurs.append(f"{base.name}: fields in the own text {champs(propre)}")
        if lus != attendu[1:]:
            erreurs.append(f"{base.name}: fields {lus}, expected {attendu[1:]}")
    return erreurs


def main():
    liste = reponses()
    ecrit(liste)
    erreurs = verifie(liste)
    for erreur in erreurs:
        print(erreur, file=sys.stderr)
    print(f"{len(liste)} replies written, {len(erreurs)} problems")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
