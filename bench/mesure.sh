#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks several times and prints the best wall time of each:
# on a shared machine the best run is the one least disturbed by others.
#   bench/mesure.sh BUILD_DIR [FILTER] [REPETITIONS]
set -euo pipefail
programme="$1/bench/talvorin_bench"
filtre="${2:-.}"
repetitions="${3:-5}"
"$programme" --benchmark_filter="$filtre" --benchmark_repetitions="$repetitions" \
  --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
meilleurs = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    nom = b["run_name"]
    temps = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
    meilleurs[nom] = min(temps, meilleurs.get(nom, temps))
for nom, temps in meilleurs.items():
    print("%-40s %10.1f ms" % (nom, temps))
'
