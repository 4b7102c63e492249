#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# An IMAP server that misbehaves on purpose, on 127.0.0.1 only, over TLS with
# the certificate serveur-dovecot.sh made for "localhost":
#   serveur-hostile.py MODE DOSSIER_DOVECOT
# prints its port on its first line, then serves until killed. It accepts any
# login, then, by MODE:
#   liste-sans-fin       LIST answered by folders without end, as fast as it can
#   tailles-sans-fin     the sizes of a folder of 3 answered without end
#   goutte               every answer past the login sent 2 bytes a second
#   litteral-geant       a message of 100 bytes sent as a literal of 2 GB
#   uidvalidity-change   a folder of 3 answers whose UIDVALIDITY changes at each EXAMINE
#   uidvalidity-alterne  the same folder under 5 and 6 in turn, as two replicas
#   lent                 a folder of 200 answers of 1 KB sent at about 20 KB a second
import asyncio
import base64
import pathlib
import re
import ssl
import sys

mode, dossier = sys.argv[1], pathlib.Path(sys.argv[2])
examens = 0
connexions = 0


def reponse(i):
    corps = "Ref -|Lent|-\r\nChoix -|%d|-\r\n" % i + ("x" * 98 + "\r\n") * 10
    return ("From: r%d@exemple.fr\r\nSubject: Re: Lent\r\n\r\n%s" % (i, corps)).encode()


def messages():
    if mode == "lent":
        return [reponse(i) for i in range(1, 201)]
    return [b"From: %s@exemple.fr\r\n\r\nRef -|Hostile|-\r\nChoix -|%d|-\r\n" % (nom, i)
            for i, nom in enumerate((b"ana", b"bob", b"eve"), 1)]


async def goutte(ecrivain, octets):
    while True:
        for octet in octets:
            ecrivain.write(bytes([octet]))
            await ecrivain.drain()
            await asyncio.sleep(0.5)


async def envoie(ecrivain, octets, debit=None):
    if getattr(ecrivain, "connecte", False) and mode == "goutte":
        await goutte(ecrivain, octets)
    if debit is None:
        ecrivain.write(octets)
        await ecrivain.drain()
        return
    morceau = max(1, debit // 10)
    for debut in range(0, len(octets), morceau):
        ecrivain.write(octets[debut:debut + morceau])
        await ecrivain.drain()
        await asyncio.sleep(0.1)


async def sans_fin(ecrivain, ligne):
    n = 0
    while True:
        bloc = b"".join(ligne(n + i) for i in range(1000))
        n += 1000
        ecrivain.write(bloc)
        await ecrivain.drain()


async def examine(ecrivain, etiquette):
    global examens
    examens += 1
    validite = {"uidvalidity-change": examens, "uidvalidity-alterne": 6 - connexions % 2}.get(mode, 1)
    texte = (b"* %d EXISTS\r\n* OK [UIDVALIDITY %d] ok\r\n%s OK [READ-ONLY] ok\r\n"
             % (len(messages()), validite, etiquette))
    await envoie(ecrivain, texte)


def uids(ensemble, dernier):
    for partie in ensemble.split(b","):
        debut, _, fin = partie.partition(b":")
        fin = fin or debut
        debut = int(debut)
        fin = dernier if fin == b"*" else int(fin)
        yield from range(min(debut, fin), max(debut, fin) + 1)


async def fetch(ecrivain, etiquette, ensemble, demande):
    corps = messages()
    if b"RFC822.SIZE" in demande:
        if mode == "tailles-sans-fin":
            await sans_fin(ecrivain, lambda n: b"* %d FETCH (UID %d RFC822.SIZE 100)\r\n" % (n % 3 + 1, n % 3 + 1))
        for uid in uids(ensemble, len(corps)):
            if 1 <= uid <= len(corps):
                await envoie(ecrivain, b"* %d FETCH (UID %d RFC822.SIZE %d)\r\n" % (uid, uid, len(corps[uid - 1])))
    else:
        for uid in uids(ensemble, len(corps)):
            if not 1 <= uid <= len(corps):
                continue
            if mode == "litteral-geant":
                await envoie(ecrivain, b"* %d FETCH (UID %d BODY[] {2000000000}\r\n" % (uid, uid))
                await sans_fin(ecrivain, lambda n: b"x" * 1022 + b"\r\n")
            octets = corps[uid - 1]
            await envoie(ecrivain, b"* %d FETCH (UID %d BODY[] {%d}\r\n" % (uid, uid, len(octets)) + octets + b")\r\n",
                         20000 if mode == "lent" else None)
    await envoie(ecrivain, etiquette + b" OK ok\r\n")


async def session(lecteur, ecrivain):
    global connexions
    connexions += 1
    try:
        await envoie(ecrivain, b"* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] hostile\r\n")
        while line := await lecteur.readline():
            etiquette, _, reste = line.rstrip(b"\r\n").partition(b" ")
            commande = reste.split(b" ")[0].upper()
            if commande == b"CAPABILITY":
                await envoie(ecrivain, b"* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\n%s OK ok\r\n" % etiquette)
            elif commande == b"AUTHENTICATE":
                await envoie(ecrivain, b"+ \r\n")
                base64.b64decode(await lecteur.readline())
                await envoie(ecrivain, b"%s OK connecte\r\n" % etiquette)
                ecrivain.connecte = True
            elif commande == b"LOGIN":
                await envoie(ecrivain, b"%s OK connecte\r\n" % etiquette)
                ecrivain.connecte = True
            elif commande == b"LIST":
                if mode == "liste-sans-fin":
                    await sans_fin(ecrivain, lambda n: b'* LIST () "/" "F%d"\r\n' % n)
                # Beside two true folders, names with a control character, a
                # C1 control and a control of direction.
                await envoie(ecrivain, b'* LIST () "/" "INBOX"\r\n* LIST () "/" "Sous/Dossier"\r\n'
                             b'* LIST () "/" "Ctl&AAE-"\r\n* LIST () "/" "&AIU-x"\r\n* LIST () "/" "&IC4-dolor"\r\n'
                             b'%s OK ok\r\n' % etiquette)
            elif commande == b"EXAMINE":
                await examine(ecrivain, etiquette)
            elif commande == b"UID":
                morceaux = reste.split(b" ", 3)
                await fetch(ecrivain, etiquette, morceaux[2], morceaux[3])
            elif commande == b"LOGOUT":
                await envoie(ecrivain, b"* BYE\r\n%s OK ok\r\n" % etiquette)
                break
            else:
                await envoie(ecrivain, b"%s BAD inconnu\r\n" % etiquette)
    except (ConnectionError, ssl.SSLError):
        pass
    finally:
        ecrivain.close()


async def principal():
    contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexte.load_cert_chain(dossier / "serveur.crt", dossier / "serveur.key")
    serveur = await asyncio.start_server(session, "127.0.0.1", 0, ssl=contexte)
    print(serveur.sockets[0].getsockname()[1], flush=True)
    async with serveur:
        await serveur.serve_forever()


asyncio.run(principal())
