# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's accessibility tree as a screen reader gets it (AT-SPI): every
control that takes the focus is named, by its own name or by the label that
names it; the chart of the results says its figures; the tabs read without
the marks of their Alt keys."""
import re
import sys
import time

import pyatspi

ATTENTE = 30  # seconds, for the window and its tally


def application(nom):
    limite = time.monotonic() + ATTENTE
    while time.monotonic() < limite:
        for appli in pyatspi.Registry.getDesktop(0):
            if appli is not None and appli.name == nom:
                return appli
        time.sleep(0.2)
    sys.exit(f"aucune application « {nom} » dans l'arbre d'accessibilité")


def noeuds(racine):
    pile = [racine]
    while pile:
        noeud = pile.pop()
        if noeud is None:
            continue
        yield noeud
        pile.extend(noeud[i] for i in range(noeud.childCount))


def etiquettes(noeud):
    return [cible.name for relation in noeud.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for cible in (relation.getTarget(i) for i in range(relation.getNTargets()))]


# What the keyboard reaches and a screen reader must name; the line edit of
# an editable combo box is read as part of the combo box.
ROLES_NOMMES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_FILLER,
}


def controles_sans_nom(appli):
    fautes = []
    for noeud in noeuds(appli):
        if noeud.getRole() not in ROLES_NOMMES:
            continue
        if not noeud.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        parent = noeud.parent
        if parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX:
            continue
        # The surface a view paints on takes the focus for the view, which
        # is read out in its place.
        if noeud.getRole() == pyatspi.ROLE_FILLER and parent is not None and parent.name:
            continue
        saisie = any(noeud[i] is not None and noeud[i].getRole() == pyatspi.ROLE_TEXT
                     for i in range(noeud.childCount))
        if noeud.getRole() == pyatspi.ROLE_COMBO_BOX and saisie:
            # A combo box one may type into reads what is typed as its
            # name: its label must name it.
            if not any(etiquettes(noeud)):
                fautes.append(f"liste sans étiquette : {noeud.name!r}")
        elif not noeud.name:
            fautes.append(f"{noeud.getRoleName()} sans nom, dans {parent.name if parent else '?'!r}")
    return fautes


def graphique(appli):
    """The chart, once the tally at start has filled it."""
    limite = time.monotonic() + ATTENTE
    while time.monotonic() < limite:
        for noeud in noeuds(appli):
            if noeud.name.startswith("Graphique des réponses") and noeud.description:
                return noeud
        time.sleep(0.2)
    return None


def main():
    appli = application(sys.argv[1])
    fautes = []
    vue = graphique(appli)
    if vue is None:
        fautes.append("le graphique des réponses ne dit pas ses chiffres")
    else:
        if not re.fullmatch(r"[^;]+ : \d+( ; [^;]+ : \d+)*", vue.description):
            fautes.append(f"chiffres du graphique illisibles : {vue.description!r}")
        if not vue.getState().contains(pyatspi.STATE_FOCUSABLE):
            fautes.append("le graphique ne prend pas le focus")
    fautes += controles_sans_nom(appli)
    formats = [n for n in noeuds(appli)
               if n.getRole() == pyatspi.ROLE_COMBO_BOX and n.name == "Format du tableau enregistré"]
    if not formats:
        fautes.append("la liste des formats n'est pas nommée par son étiquette")
    onglets = [n.name for n in noeuds(appli) if n.getRole() == pyatspi.ROLE_PAGE_TAB]
    if "1. Dossiers" not in onglets or any("&" in nom for nom in onglets):
        fautes.append(f"onglets : {onglets}")
    for faute in fautes:
        print(faute)
    sys.exit(1 if fautes else 0)


if __name__ == "__main__":
    main()
