#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The speed promises, measured side by side in one run.

    bench/suite.py [--messages N] [--lignes N] [--runs N] [--smoke] [--parties P,...]

Builds in release mode (build-release/), generates a mail folder of N
realistic replies with a fixed seed, then measures, each as a ratio to its
yardstick and as the median of several runs:
  collection into a new reference folder  against  cp -r of the mail folder
  collection into an existing, empty one  against  cp -r followed by sync -f
  collection again with nothing new  against  reading the mail folder's files
  tally       against  reading the answer text files in one process
  export of a table of --lignes rows, each format, against writing as many bytes
  start-up to the window shown
and the peak memory and CPU time of the tally and of the collection. Each run is checked
too: a collection files one answer per message, the same bytes every run
whatever its threads did, and a tally has a row per answer; a run that lost
or changed an answer stops the suite.
--smoke runs a tiny version that only checks that everything runs.
--parties runs only some of: collection,tally,export,start-up (the tally
needs the collection), or memory, which is not run unless asked: the peak
memory of collecting --messages-memoire messages (100,000) as files and as
one mbox, and the mbox collected again under a ceiling of address space
(ulimit -v) that must not stop it.
"""

import argparse
import collections
import hashlib
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CIBLES = {"collection": 1.0, "collection existing": 1.0, "tally": 1.0, "export": 2.0, "second collection": 1.5}
# The summary of 100,000 rows x 10 columns, in seconds on one core.
CIBLE_SYNTHESE = 0.3


def construit(build):
    subprocess.run([os.path.join(RACINE, "scripts", "construit.sh"), build,
                    "-DCMAKE_BUILD_TYPE=Release", "-DTALVORIN_BUILD_BENCH=ON",
                    "-DTALVORIN_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)


PLAFOND_MEMOIRE = 1536 * 1024 * 1024


Mesure = collections.namedtuple("Mesure", "duree memoire cpu")


def lance(commande, **options):
    """Wall time in seconds, peak resident memory in bytes and CPU time (user
    and system, its children's included) in seconds of one command."""
    debut = time.perf_counter()
    processus = subprocess.Popen(commande, stdout=subprocess.DEVNULL, **options)
    _, statut, usage = os.wait4(processus.pid, 0)
    duree = time.perf_counter() - debut
    if os.waitstatus_to_exitcode(statut) != 0:
        sys.exit("échec : %s" % " ".join(commande))
    return Mesure(duree, usage.ru_maxrss * 1024, usage.ru_utime + usage.ru_stime)


def mediane(mesures):
    return statistics.median(mesures)


def taille_des_fichiers(dossier):
    return sum(os.path.getsize(os.path.join(dossier, nom)) for nom in os.listdir(dossier))


def empreinte(dossier):
    """The names and bytes of a folder's files, as one digest."""
    somme = hashlib.sha256()
    for nom in sorted(os.listdir(dossier)):
        with open(os.path.join(dossier, nom), "rb") as fichier:
            somme.update(nom.encode() + b"\0" + hashlib.sha256(fichier.read()).digest())
    return somme.hexdigest()


def verifie(condition, probleme):
    """A measure of a program that lost or changed an answer means nothing."""
    if not condition:
        sys.exit("échec : " + probleme)


class Suite:
    def __init__(self, build, runs, travail):
        self.cli = os.path.join(build, "cli", "talvorin-cli")
        self.bench = os.path.join(build, "bench", "talvorin_bench")
        self.demarrage = os.path.join(build, "bench", "talvorin_demarrage")
        self.lecture = os.path.join(build, "bench", "talvorin_lecture")
        self.runs = runs
        self.travail = travail
        self.lignes = []

    def rapporte(self, nom, temps, reference, nom_reference, cible=None, memoire=None, cpu=None):
        ratio = temps / reference if reference else float("nan")
        verdict = "" if cible is None else ("  ok" if ratio <= cible else "  AU-DELA DE %.1f" % cible)
        texte = "%-28s %9.1f ms   %-22s %9.1f ms   x%.2f%s" % (
            nom, temps * 1e3, nom_reference, reference * 1e3, ratio, verdict)
        if memoire is not None:
            texte += "   pic %.0f Mo" % (memoire / 1e6)
        if cpu is not None:
            texte += "   CPU %.0f ms" % (cpu * 1e3)
        self.lignes.append(texte)
        print(texte, flush=True)

    def collection(self, courrier, messages):
        """Each generated message is a distinct sender's answer: every run files
        them all, and every run the same bytes, whatever its threads did. The
        collection into a new reference folder and the one into an existing
        folder take turns at going first, beside their yardsticks."""
        copies, durables, empreintes = [], [], set()
        collectes = {"neuf": [], "existant": []}
        memoires, cpus = [], []
        for run in range(self.runs):
            cible = os.path.join(self.travail, "copie-%d" % run)
            copies.append(lance(["cp", "-r", courrier, cible]).duree)
            shutil.rmtree(cible)
            # A copy that lasts as the answers do: flushed to the disk before
            # it is done (the collection flushes before naming its answers).
            durables.append(lance(["sh", "-c", 'cp -r "$0" "$1" && sync -f "$1"', courrier, cible]).duree)
            shutil.rmtree(cible)
            for genre in (("neuf", "existant") if run % 2 == 0 else ("existant", "neuf")):
                corrigible = os.path.join(self.travail, "corrigible-%s-%d" % (genre, run))
                reponses = os.path.join(corrigible, "Toulouse 02")
                os.mkdir(corrigible)
                if genre == "existant":
                    os.mkdir(reponses)
                mesure = lance([self.cli, "collecter", courrier, corrigible])
                collectes[genre].append(mesure.duree)
                if genre == "neuf":
                    memoires.append(mesure.memoire)
                    cpus.append(mesure.cpu)
                verifie(len(os.listdir(reponses)) == messages,
                        "%d réponses classées pour %d messages" % (len(os.listdir(reponses)), messages))
                verifie(os.listdir(corrigible) == ["Toulouse 02"], "la collecte a laissé autre chose que ses réponses")
                empreintes.add(empreinte(reponses))
                verifie(len(empreintes) == 1, "deux collectes du même courrier ont écrit des réponses différentes")
                if genre == "existant" or run < self.runs - 1:
                    shutil.rmtree(corrigible)
        self.rapporte("collecte, dossier neuf", mediane(collectes["neuf"]), mediane(copies), "cp -r",
                      CIBLES["collection"], max(memoires), mediane(cpus))
        self.etendues(collectes["neuf"], copies)
        self.rapporte("collecte, dossier neuf", mediane(collectes["neuf"]), mediane(durables), "cp -r puis sync")
        self.rapporte("collecte, dossier existant", mediane(collectes["existant"]), mediane(durables),
                      "cp -r puis sync", CIBLES["collection existing"])
        self.etendues(collectes["existant"], durables)
        return os.path.join(self.travail, "corrigible-neuf-%d" % (self.runs - 1))

    def etendues(self, mesures, references):
        """The spread of the runs: the machine may be shared."""
        texte = "%-28s de %.1f à %.1f ms           de %.1f à %.1f ms" % (
            "", min(mesures) * 1e3, max(mesures) * 1e3, min(references) * 1e3, max(references) * 1e3)
        self.lignes.append(texte)
        print(texte, flush=True)

    def seconde_collection(self, courrier, corrigible):
        """Every answer filed already: what the collection remembers spares
        it the reading of every message, and it reports exactly what a
        collection that remembers nothing reports."""
        def rapport(environnement):
            return subprocess.run([self.cli, "collecter", courrier, corrigible], env=environnement,
                                  check=True, stdout=subprocess.PIPE).stdout
        oublieuse = dict(os.environ, XDG_DATA_HOME=os.path.join(self.travail, "donnees-vides-%d" % time.time_ns()))
        verifie(rapport(os.environ) == rapport(oublieuse),
                "la seconde collecte ne dit pas ce que dit une collecte sans mémoire")
        lectures, collectes, cpus = [], [], []
        for _ in range(self.runs):
            lectures.append(lance([self.lecture, courrier]).duree)
            mesure = lance([self.cli, "collecter", courrier, corrigible])
            collectes.append(mesure.duree)
            cpus.append(mesure.cpu)
        self.rapporte("collecte sans rien de neuf", mediane(collectes), mediane(lectures), "lecture du courrier",
                      CIBLES["second collection"], cpu=mediane(cpus))

    def depouillement(self, reference, messages):
        lectures, depouillements, memoires, cpus = [], [], [], []
        sortie = os.path.join(self.travail, "tableau.csv")
        for _ in range(self.runs):
            lectures.append(lance([self.lecture, reference]).duree)
            mesure = lance([self.cli, "depouiller", reference, "0", sortie])
            depouillements.append(mesure.duree)
            memoires.append(mesure.memoire)
            cpus.append(mesure.cpu)
            with open(sortie, "rb") as tableau:
                lignes = sum(1 for ligne in tableau.read().split(b"\r\n") if ligne)
            verifie(lignes == messages + 1, "%d lignes dans le tableau de %d réponses" % (lignes, messages))
        lus = taille_des_fichiers(reference)
        self.rapporte("dépouillement", mediane(depouillements), mediane(lectures), "lecture seule",
                      CIBLES["tally"], max(memoires), mediane(cpus))
        self.lignes.append("  réponses lues : %.0f Mo, pic mémoire : x%.2f de leur taille"
                           % (lus / 1e6, max(memoires) / lus))
        print(self.lignes[-1])

    def memoire(self, courrier):
        mbox = os.path.join(self.travail, "mbox", "Inbox")
        os.makedirs(os.path.dirname(mbox))
        with open(mbox, "wb") as sortie:
            for nom in sorted(os.listdir(courrier)):
                with open(os.path.join(courrier, nom), "rb") as message:
                    octets = message.read().replace(b"\r\n", b"\n")
                lignes = [b">" + ligne if ligne.lstrip(b">").startswith(b"From ") else ligne
                          for ligne in octets.split(b"\n")]
                sortie.write(b"From - Tue Mar 10 18:42:07 2009\n" + b"\n".join(lignes).rstrip(b"\n") + b"\n\n")
        for nom, dossier in (("fichiers", courrier), ("une mbox", os.path.dirname(mbox))):
            corrigible = os.path.join(self.travail, "corrigible-memoire")
            os.mkdir(corrigible)
            duree, pic, _ = lance([self.cli, "collecter", dossier, corrigible])
            shutil.rmtree(corrigible)
            self.lignes.append("collecte en %-10s %9.1f ms   pic %.0f Mo pour %.0f Mo de courrier" % (
                nom, duree * 1e3, pic / 1e6, taille_des_fichiers(dossier) / 1e6))
            print(self.lignes[-1], flush=True)
        corrigible = os.path.join(self.travail, "corrigible-plafond")
        os.mkdir(corrigible)
        plafond = lambda: resource.setrlimit(resource.RLIMIT_AS, (PLAFOND_MEMOIRE, PLAFOND_MEMOIRE))
        lance([self.cli, "collecter", os.path.dirname(mbox), corrigible], preexec_fn=plafond)
        classees = len(os.listdir(os.path.join(corrigible, "Toulouse 02")))
        self.lignes.append("mbox sous ulimit -v %d Mo : %d réponses classées" % (PLAFOND_MEMOIRE >> 20, classees))
        print(self.lignes[-1], flush=True)

    def mesures(self, filtre, lignes):
        """The wall times in seconds of each run of the benchmarks that `filtre` names, by run name."""
        environnement = dict(os.environ, TALVORIN_BENCH_LIGNES=str(lignes))
        resultat = subprocess.run(
            [self.bench, "--benchmark_filter=" + filtre,
             "--benchmark_repetitions=%d" % self.runs, "--benchmark_format=json"],
            env=environnement, check=True, capture_output=True, text=True)
        temps = {}
        for mesure in json.loads(resultat.stdout)["benchmarks"]:
            if mesure.get("run_type") == "iteration":
                unite = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[mesure["time_unit"]]
                temps.setdefault(mesure["run_name"], []).append(mesure["real_time"] * unite)
        return temps

    def exportation(self, lignes):
        temps = self.mesures("BM_Exporte|BM_EcritMemeTaille", lignes)
        # Every format the benchmark knows, from the program's own table.
        formats = sorted(int(nom.split("/")[1]) for nom in temps if nom.startswith("BM_Exporte/"))
        for format_ in formats:
            self.rapporte("export format %d" % format_, mediane(temps["BM_Exporte/%d/real_time" % format_]),
                          mediane(temps["BM_EcritMemeTaille/%d/real_time" % format_]), "écriture seule",
                          CIBLES["export"])

    def synthese(self, lignes):
        temps = self.mesures("BM_Synthese|BM_LitReponses", lignes)
        synthese = mediane(temps["BM_Synthese/real_time"])
        self.rapporte("synthèse", synthese, mediane(temps["BM_LitReponses/real_time"]), "lecture des réponses")
        self.lignes.append("  synthèse de %d lignes x 10 colonnes : %.0f ms, %s" % (
            lignes, synthese * 1e3, "ok" if synthese <= CIBLE_SYNTHESE else "AU-DELA DE 300 ms"))
        print(self.lignes[-1])

    def lancement(self):
        if not os.path.exists(self.demarrage):
            return
        environnement = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                             XDG_DATA_HOME=os.path.join(self.travail, "donnees"))
        durees = [lance([self.demarrage], env=environnement, stderr=subprocess.DEVNULL).duree
                  for _ in range(self.runs)]
        vide = [lance(["true"]).duree for _ in range(self.runs)]
        self.rapporte("démarrage (fenêtre montrée)", mediane(durees), mediane(vide), "processus vide")


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("--messages", type=int, default=20000)
    arguments.add_argument("--messages-memoire", type=int, default=100000)
    arguments.add_argument("--lignes", type=int, default=100000)
    arguments.add_argument("--runs", type=int, default=5)
    arguments.add_argument("--smoke", action="store_true")
    arguments.add_argument("--build", default=os.path.join(RACINE, "build-release"))
    arguments.add_argument("--parties", default="collection,tally,export,summary,start-up")
    options = arguments.parse_args()
    if options.smoke:
        options.messages, options.lignes, options.runs, options.messages_memoire = 40, 200, 1, 40
    parties = set(options.parties.split(","))
    if "tally" in parties:
        parties.add("collection")
    construit(options.build)
    with tempfile.TemporaryDirectory(prefix="talvorin-bench-") as travail:
        # What the collections remember stays with the suite's folders.
        os.environ["XDG_DATA_HOME"] = os.path.join(travail, "donnees")
        suite = Suite(options.build, options.runs, travail)
        if "collection" in parties:
            courrier = os.path.join(travail, "courrier")
            subprocess.run([sys.executable, os.path.join(RACINE, "bench", "corpus", "genere_courrier.py"),
                            courrier, str(options.messages)], check=True)
            print("%d messages, %.0f Mo ; médiane de %d essais" % (
                options.messages, taille_des_fichiers(courrier) / 1e6, options.runs), flush=True)
            corrigible = suite.collection(courrier, options.messages)
            suite.seconde_collection(courrier, corrigible)
            if "tally" in parties:
                suite.depouillement(os.path.join(corrigible, "Toulouse 02"), options.messages)
        if "memory" in parties:
            courrier = os.path.join(travail, "courrier-memoire")
            subprocess.run([sys.executable, os.path.join(RACINE, "bench", "corpus", "genere_courrier.py"),
                            courrier, str(options.messages_memoire)], check=True)
            suite.memoire(courrier)
        if "export" in parties:
            suite.exportation(options.lignes)
        if "summary" in parties:
            suite.synthese(options.lignes)
        if "start-up" in parties:
            suite.lancement()


if __name__ == "__main__":
    main()
