#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs one of them.
#   scripts/fuzz.sh TARGET [SECONDS]
#   scripts/fuzz.sh --rejoue   runs every target once over each input of its
#       seed corpus, as CI does, so that a fault found and mended once stays
#       mended.
# TARGET: lecteur, extraction, conversion (the mail reader: MIME, HTML, mbox),
# export, interroges (lists of people asked: text, CSV, vCard, message, the
# questionnaire searched for in an mbox),
# imap (the IMAP response reader), envoi (the sending's journal and the
# questionnaire written in the program), dossiers_trouves (the search for mail
# folders) or connexion (autoconfig files, token answers, the browser's
# redirect). Each starts from its seed corpus in fuzz/corpus/TARGET; new inputs
# go to build-fuzz/corpus/TARGET, crashes to build-fuzz/crashes/. An input that
# takes more than 10 seconds counts as a fault: every reader must stay linear
# in its input.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cible="${1:?usage: scripts/fuzz.sh lecteur|extraction|conversion|export|interroges|imap|envoi|dossiers_trouves|connexion [secondes] | --rejoue}"
secondes="${2:-60}"
build="$racine/build-fuzz"
"$racine/scripts/installe-dependances.sh"
if ! command -v clang++ >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang libclang-rt-dev
fi
CC=clang CXX=clang++ "$racine/scripts/construit.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVORIN_BUILD_FUZZ=ON -DTALVORIN_BUILD_APP=OFF -DTALVORIN_BUILD_TESTS=OFF
mkdir -p "$build/corpus/$cible" "$build/crashes"
if [ "$cible" = --rejoue ]; then
  for programme in "$build"/fuzz/*_fuzz; do
    nom="$(basename "$programme" _fuzz)"
    "$programme" -runs=0 -rss_limit_mb=4096 -timeout=10 -artifact_prefix="$build/crashes/$nom-" \
      "$racine/fuzz/corpus/$nom" 2>"$build/$nom-rejoue.log" \
      || { tail -n 40 "$build/$nom-rejoue.log" >&2; exit 1; }
    echo "$nom : $(find "$racine/fuzz/corpus/$nom" -type f | wc -l) entrées rejouées sans faute"
  done
  exit 0
fi
exec "$build/fuzz/${cible}_fuzz" -max_total_time="$secondes" -rss_limit_mb=4096 -timeout=10 -max_len=262144 \
  -artifact_prefix="$build/crashes/$cible-" "$build/corpus/$cible" "$racine/fuzz/corpus/$cible"
