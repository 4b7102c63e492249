#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The exports of a small tally, read back by other programs.

    exports_relus.py TALVORIN_CLI DOSSIER_REFERENCE lecteurs|libreoffice

lecteurs: Python's csv reader on both CSV formats, its XML parser on both XML
formats and its zipfile on the XLSX workbook (typed numbers, the summary).
libreoffice: LibreOffice Calc, headless, opens the workbook and both CSV
files and the cells it reads are checked; skipped (exit 77) without soffice.
"""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

SAUTE = 77
CLI, REPONSES, MODE = sys.argv[1:4]

# The rows of the tally of the fixture folder, as every reader must see them.
EXPEDITEURS = ["Alice (alice@exemple.fr)", "Bob (bob@exemple.fr)", "Chloé (chloe@exemple.fr)"]
COMMENTAIRES = ['"Super" séjour ?', "Très bien\ufffd merci", "'=1+1"]
NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def exporte(dossier, format_, nom):
    chemin = os.path.join(dossier, nom)
    subprocess.run([CLI, "depouiller", REPONSES, str(format_), chemin], check=True)
    return chemin


def verifie(condition, message):
    if not condition:
        sys.exit("ÉCHEC : " + message)


def lignes_csv(chemin, separateur):
    with open(chemin, newline="", encoding="cp1252") as fichier:
        return list(csv.reader(fichier, delimiter=separateur))


def verifie_csv(lignes, nom):
    verifie(len(lignes) == 4, "%s : %d lignes au lieu de 4 : %r" % (nom, len(lignes), lignes))
    verifie([l[0] for l in lignes[1:]] == EXPEDITEURS, "%s : expéditeurs %r" % (nom, lignes))
    verifie(lignes[0][3] == "Champ 2", "%s : en-tête %r" % (nom, lignes[0]))
    commentaires = [l[5].replace("\x01", "\ufffd") for l in lignes[1:]]
    verifie(commentaires == COMMENTAIRES, "%s : commentaires %r" % (nom, commentaires))


def cellules_xml(chemin):
    racine = ET.parse(chemin).getroot()
    return {(int(c.get("column")), int(c.get("row"))): c.get("text") for c in racine.iter() if c.tag.startswith("cell") and c.tag != "cells"}


def feuilles(chemin):
    with zipfile.ZipFile(chemin) as classeur:
        return [ET.fromstring(classeur.read("xl/worksheets/sheet%d.xml" % n)) for n in (1, 2)]


def cellules_xlsx(feuille):
    """Reference -> (type, value, formula)."""
    resultat = {}
    for c in feuille.iterfind(".//m:c", NS):
        texte = "".join(t.text or "" for t in c.iterfind(".//m:t", NS))
        valeur = c.find("m:v", NS)
        formule = c.find("m:f", NS)
        resultat[c.get("r")] = (c.get("t", "n"), texte if c.get("t") == "inlineStr" else (valeur.text if valeur is not None else None),
                                formule.text if formule is not None else None)
    return resultat


def lecteurs(dossier):
    verifie_csv(lignes_csv(exporte(dossier, 0, "t0.csv"), ";"), "format 0")
    verifie_csv(lignes_csv(exporte(dossier, 1, "t1.csv"), ","), "format 1")
    for format_ in (2, 3):
        cellules = cellules_xml(exporte(dossier, format_, "t%d.xml" % format_))
        verifie([cellules[(0, r)] for r in (1, 2, 3)] == EXPEDITEURS, "format %d : expéditeurs" % format_)
        verifie(cellules[(3, 0)] == "Champ 2", "format %d : en-tête %r" % (format_, cellules[(3, 0)]))
        attendu = ["\"Super\" séjour " + ("😀" if format_ == 2 else "?"), "Très bien" + ("\ufffd" if format_ == 2 else "?") + " merci", "=1+1"]
        verifie([cellules[(5, r)] for r in (1, 2, 3)] == attendu, "format %d : %r" % (format_, [cellules[(5, r)] for r in (1, 2, 3)]))

    tableau, synthese = feuilles(exporte(dossier, 4, "t.xlsx"))
    t = cellules_xlsx(tableau)
    verifie(t["A1"] == ("inlineStr", "Expéditeur", None), "en-tête %r" % (t["A1"],))
    # Each question's label heads its column, where the CSV and XML files keep "Champ n".
    verifie(t["C1"][1] == "Référence" and t["D1"][1] == "14-17 mai", "libellé en tête %r %r" % (t["C1"], t["D1"]))
    verifie(t["A4"][1] == EXPEDITEURS[2], "expéditeur %r" % (t["A4"],))
    verifie(t["D2"] == ("n", "2", None) and t["G2"] == ("n", "4.5", None) and t["G4"] == ("n", "-1.5", None),
            "nombres %r %r %r" % (t["D2"], t["G2"], t["G4"]))
    verifie(t["F2"] == ("inlineStr", "\"Super\" séjour 😀", None), "emoji %r" % (t["F2"],))
    verifie(t["F3"][1] == "Très bien\ufffd merci", "Latin-1 %r" % (t["F3"],))
    verifie(tableau.find(".//m:pane[@state='frozen']", NS) is not None, "en-tête figé")
    verifie(tableau.find("m:autoFilter", NS) is not None, "filtre automatique")
    s = cellules_xlsx(synthese)
    verifie(s["A2"][1] == "14-17 mai" and s["A5"][1] == "Repas", "libellés %r %r" % (s["A2"], s["A5"]))
    verifie(s["B2"] == ("n", "3", "COUNTA(Tableau!$D$2:$D$4)"), "compte %r" % (s["B2"],))
    verifie(s["C2"] == ("n", "10", "SUM(Tableau!$D$2:$D$4)"), "somme %r" % (s["C2"],))
    verifie(s["E2"][2] == "MIN(Tableau!$D$2:$D$4)" and s["F2"][1] == "5", "min, max %r %r" % (s["E2"], s["F2"]))
    # "oui" and "Oui" are one answer; counted as a value, since COUNTIF would
    # tell its written forms apart as soon as they differ by more than case.
    verifie(s["G5"][1] == "oui" and s["H5"] == ("n", "2", None), "oui et Oui : %r %r" % (s["G5"], s["H5"]))
    verifie(s["G6"][1] == "non" and s["H6"] == ("n", "1", "COUNTIF(Tableau!$E$2:$E$4,G6)"), "non %r" % (s["H6"],))
    libelles = [v[1] for r, v in s.items() if r.startswith("A")]
    verifie("Champ 6" in libelles, "champ sans libellé : %r" % libelles)


def libreoffice(dossier):
    soffice = shutil.which("soffice")
    if not soffice:
        print("soffice absent (paquet libreoffice-calc-nogui) : test sauté")
        sys.exit(SAUTE)
    profil = "file://" + os.path.join(dossier, "profil")
    sortie = os.path.join(dossier, "lu")

    def convertit(chemin, filtre_entree=None):
        commande = [soffice, "-env:UserInstallation=" + profil, "--headless", "--norestore",
                    "--convert-to", 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1',
                    "--outdir", sortie, chemin]
        if filtre_entree:
            commande[4:4] = ["--infilter=" + filtre_entree]
        subprocess.run(commande, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)

    def lignes(nom):
        with open(os.path.join(sortie, nom), newline="", encoding="utf-8") as fichier:
            return list(csv.reader(fichier))

    convertit(exporte(dossier, 4, "t.xlsx"))
    tableau = lignes("t-Tableau.csv")
    verifie(len(tableau) == 4 and [l[0] for l in tableau[1:]] == EXPEDITEURS, "Tableau %r" % tableau)
    verifie(tableau[0][2:4] == ["Référence", "14-17 mai"], "en-têtes %r" % tableau[0])
    verifie([l[5] for l in tableau[1:]] == ["\"Super\" séjour 😀", "Très bien\ufffd merci", "=1+1"], "Tableau %r" % tableau)
    verifie(float(tableau[1][6]) == 4.5 and float(tableau[3][6]) == -1.5, "nombres %r" % tableau)
    synthese = lignes("t-Synthèse.csv")
    verifie(synthese[1][:6] == ["14-17 mai", "3", "10", "3.33333333333333", "2", "5"] or
            (synthese[1][:3] == ["14-17 mai", "3", "10"] and abs(float(synthese[1][3]) - 10 / 3) < 1e-9),
            "synthèse %r" % synthese[1])
    for format_, separateur in ((0, 59), (1, 44)):
        chemin = exporte(dossier, format_, "c%d.csv" % format_)
        convertit(chemin, "Text - txt - csv (StarCalc):%d,34,1,1" % separateur)
        # One file per sheet, named after it: the CSV file's only sheet.
        lu = lignes(next(n for n in os.listdir(sortie) if n.startswith("c%d" % format_)))
        verifie(len(lu) == 4 and [l[0] for l in lu[1:]] == EXPEDITEURS, "CSV %d : %r" % (format_, lu))
        verifie(lu[1][5] == '"Super" séjour ?', "CSV %d : guillemet %r" % (format_, lu[1]))
        verifie(lu[2][5].startswith("Très bien"), "CSV %d : Latin-1 %r" % (format_, lu[2]))
    # In UTF-8 behind its byte-order mark, every character comes back.
    convertit(exporte(dossier, 5, "u.csv"), "Text - txt - csv (StarCalc):59,34,76,1")
    lu = lignes(next(n for n in os.listdir(sortie) if n.startswith("u")))
    verifie(lu[0][0] == "Expéditeur" and [l[0] for l in lu[1:]] == EXPEDITEURS, "CSV UTF-8 : %r" % lu)
    verifie(lu[1][5] == '"Super" séjour 😀' and lu[2][5].startswith("Très bien"), "CSV UTF-8 : %r" % lu[1:3])


with tempfile.TemporaryDirectory(prefix="talvorin-relus-") as dossier:
    {"lecteurs": lecteurs, "libreoffice": libreoffice}[MODE](dossier)
print("ok")
