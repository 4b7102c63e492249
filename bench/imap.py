#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Collection from a mail server against collection from disk.

Starts a real Dovecot on 127.0.0.1 (tests/imap/serveur-dovecot.sh) holding
the generated replies, then times, median of RUNS runs:
  - talvorin-cli collecter imaps://…  into an empty working folder and an
    empty local copy (download and filing);
  - talvorin-cli collecter FOLDER     of the same messages on disk;
  - the same server collection again, with nothing new on the server.
Usage: bench/imap.py BUILD [MESSAGES] [RUNS]
"""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RACINE = pathlib.Path(__file__).resolve().parent.parent


def duree(commande, environnement):
    # What other programs left to write is not this run's to flush.
    os.sync()
    debut = time.perf_counter()
    subprocess.run(commande, check=True, env=environnement, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - debut) * 1000


def main():
    build = pathlib.Path(sys.argv[1])
    nombre = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    essais = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    cli = str(build / "cli" / "talvorin-cli")
    script = str(RACINE / "tests" / "imap" / "serveur-dovecot.sh")
    with tempfile.TemporaryDirectory() as temporaire:
        temporaire = pathlib.Path(temporaire)
        temporaire.chmod(0o755)  # the server's own user goes through it
        courrier = temporaire / "courrier"
        subprocess.run([sys.executable, str(RACINE / "bench" / "corpus" / "genere_courrier.py"), str(courrier),
                        str(nombre)], check=True, stdout=subprocess.DEVNULL)
        serveur = temporaire / "serveur"
        subprocess.run([script, "demarre", str(serveur), str(courrier)], check=True)
        try:
            port = (serveur / "ports").read_text().split()[0]
            adresse = f"imaps://jeanne@localhost:{port}/R%C3%A9ponses"
            environnement = dict(os.environ, TALVORIN_MOT_DE_PASSE="secret-de-test",
                                 DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
            serveurs, disques, rien = [], [], []
            for essai in range(essais):
                travail = temporaire / f"essai{essai}"
                for dossier in ("donnees", "serveur", "disque"):
                    (travail / dossier).mkdir(parents=True)
                environnement["XDG_DATA_HOME"] = str(travail / "donnees")
                commande = [cli, "collecter", "--ca", str(serveur / "autorite.crt"), adresse, str(travail / "serveur")]
                serveurs.append(duree(commande, environnement))
                rien.append(duree(commande, environnement))
                disques.append(duree([cli, "collecter", str(courrier), str(travail / "disque")], environnement))
                shutil.rmtree(travail)
        finally:
            subprocess.run([script, "arrete", str(serveur)], check=True)
    serveur_ms, disque_ms, rien_ms = (statistics.median(m) for m in (serveurs, disques, rien))
    print(f"{nombre} messages, median of {essais} runs")
    print(f"server collection   {serveur_ms:8.0f} ms")
    print(f"disk collection     {disque_ms:8.0f} ms   ratio {serveur_ms / disque_ms:.2f} (target <= 2)")
    print(f"nothing new         {rien_ms:8.0f} ms")


if __name__ == "__main__":
    main()
