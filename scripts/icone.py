#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Talvorin's icon, a ballot box with a paper in its slot and tally
marks on its front, and writes it as app/icone/talvorin-<size>.png, as the
scalable app/icone/talvorin.svg (the same shapes) and as app/talvorin.ico
(the 256-pixel image PNG-compressed, the others 32-bit bitmaps with alpha).
Standard library only: python3 scripts/icone.py"""

import math
import os
import struct
import zlib

TAILLES = (256, 128, 64, 48, 32, 24, 22, 16)
# The sizes of the Windows icon file, as it always held them.
TAILLES_ICO = (256, 128, 64, 48, 32, 16)
RACINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)


def hexa(couleur):
    return '#%02x%02x%02x' % couleur


def rectangle_arrondi(x0, y0, x1, y1, rayon):
    def dedans(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + rayon), x1 - rayon)
        cy = min(max(y, y0 + rayon), y1 - rayon)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rayon ** 2

    def svg(couleur):
        return (f'<rect x="{x0 * 256:g}" y="{y0 * 256:g}" width="{(x1 - x0) * 256:g}" '
                f'height="{(y1 - y0) * 256:g}" rx="{rayon * 256:g}" fill="{hexa(couleur)}"/>')
    return dedans, svg


def trait(xa, ya, xb, yb, epaisseur):
    longueur = math.hypot(xb - xa, yb - ya)
    ux, uy = (xb - xa) / longueur, (yb - ya) / longueur

    def dedans(x, y):
        le_long = (x - xa) * ux + (y - ya) * uy
        en_travers = -(x - xa) * uy + (y - ya) * ux
        return -epaisseur / 2 <= le_long <= longueur + epaisseur / 2 and abs(en_travers) <= epaisseur / 2

    def svg(couleur):
        # Square caps: the stroke goes half its width past each end, as above.
        return (f'<line x1="{xa * 256:g}" y1="{ya * 256:g}" x2="{xb * 256:g}" y2="{yb * 256:g}" '
                f'stroke="{hexa(couleur)}" stroke-width="{epaisseur * 256:g}" stroke-linecap="square"/>')
    return dedans, svg


BLEU = (0x1F, 0x5F, 0xA8)
BLEU_FONCE = (0x15, 0x3F, 0x73)
FENTE = (0x0B, 0x1E, 0x38)
PAPIER = (0xFB, 0xFB, 0xF5)
BORD_PAPIER = (0x8A, 0x8F, 0x99)
BLANC = (0xFF, 0xFF, 0xFF)

# Drawn from the bottom up; coordinates run from 0 to 1, y downwards.
FORMES = [
    (rectangle_arrondi(0.14, 0.44, 0.86, 0.94, 0.07), BLEU),
    (rectangle_arrondi(0.08, 0.36, 0.92, 0.48, 0.04), BLEU_FONCE),
    (rectangle_arrondi(0.24, 0.39, 0.76, 0.445, 0.02), FENTE),
    (rectangle_arrondi(0.31, 0.04, 0.69, 0.42, 0.02), BORD_PAPIER),
    (rectangle_arrondi(0.33, 0.06, 0.67, 0.42, 0.01), PAPIER),
    (trait(0.39, 0.15, 0.61, 0.15, 0.035), BORD_PAPIER),
    (trait(0.39, 0.24, 0.61, 0.24, 0.035), BORD_PAPIER),
    (trait(0.39, 0.33, 0.55, 0.33, 0.035), BORD_PAPIER),
] + [
    (trait(x, 0.56, x, 0.84, 0.06), BLANC) for x in (0.32, 0.44, 0.56, 0.68)
] + [
    (trait(0.24, 0.80, 0.76, 0.60, 0.06), BLANC),
]


def dessine(taille):
    """RGBA rows, top row first, each pixel averaged over a grid of samples."""
    n = 4 if taille <= 64 else 3
    lignes = []
    for py in range(taille):
        ligne = bytearray()
        for px in range(taille):
            r = v = b = couverts = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / taille
                    y = (py + (sy + 0.5) / n) / taille
                    for (dedans, _), couleur in reversed(FORMES):
                        if dedans(x, y):
                            r += couleur[0]
                            v += couleur[1]
                            b += couleur[2]
                            couverts += 1
                            break
            if couverts:
                ligne += bytes((round(r / couverts), round(v / couverts), round(b / couverts),
                                round(255 * couverts / (n * n))))
            else:
                ligne += bytes(4)
        lignes.append(bytes(ligne))
    return lignes


def svg():
    elements = '\n'.join('  ' + forme[1](couleur) for forme, couleur in FORMES)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            f'{elements}\n</svg>\n')


def png(taille, lignes):
    def bloc(genre, donnees):
        return (struct.pack('>I', len(donnees)) + genre + donnees
                + struct.pack('>I', zlib.crc32(genre + donnees) & 0xFFFFFFFF))
    entete = struct.pack('>IIBBBBB', taille, taille, 8, 6, 0, 0, 0)
    brut = b''.join(b'\x00' + ligne for ligne in lignes)
    return (b'\x89PNG\r\n\x1a\n' + bloc(b'IHDR', entete)
            + bloc(b'IDAT', zlib.compress(brut, 9)) + bloc(b'IEND', b''))


def bitmap(taille, lignes):
    """The icon form of a bitmap: header of doubled height, BGRA rows from
    the bottom up, then the 1-bit mask (set where fully transparent)."""
    pixels = bytearray()
    masque = bytearray()
    octets_masque = (taille + 31) // 32 * 4
    for ligne in reversed(lignes):
        bits = bytearray(octets_masque)
        for x in range(taille):
            r, v, b, a = ligne[4 * x:4 * x + 4]
            pixels += bytes((b, v, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        masque += bits
    entete = struct.pack('<IiiHHIIiiII', 40, taille, 2 * taille, 1, 32, 0,
                         len(pixels) + len(masque), 0, 0, 0, 0)
    return entete + bytes(pixels) + bytes(masque)


def ico(images):
    """images: (size, bytes) in directory order."""
    debut = 6 + 16 * len(images)
    repertoire = struct.pack('<HHH', 0, 1, len(images))
    donnees = b''
    for taille, octets in images:
        repertoire += struct.pack('<BBBBHHII', taille % 256, taille % 256, 0, 0, 1, 32,
                                  len(octets), debut + len(donnees))
        donnees += octets
    return repertoire + donnees


def main():
    dossier = os.path.join(RACINE, 'app', 'icone')
    os.makedirs(dossier, exist_ok=True)
    images = []
    for taille in TAILLES:
        lignes = dessine(taille)
        compresse = png(taille, lignes)
        with open(os.path.join(dossier, f'talvorin-{taille}.png'), 'wb') as f:
            f.write(compresse)
        if taille in TAILLES_ICO:
            images.append((taille, compresse if taille == 256 else bitmap(taille, lignes)))
    with open(os.path.join(dossier, 'talvorin.svg'), 'w', encoding='utf-8') as f:
        f.write(svg())
    with open(os.path.join(RACINE, 'app', 'talvorin.ico'), 'wb') as f:
        f.write(ico(images))


if __name__ == '__main__':
    main()
