#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installe-dependances.sh"
"$racine/scripts/construit.sh" "$racine/build" -DTALVORIN_WERREUR=ON
ctest --test-dir "$racine/build" --output-on-failure -j "$(nproc)"
