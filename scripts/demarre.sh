#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the application.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installe-dependances.sh"
"$racine/scripts/construit.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Talvorin est construit, mais aucun écran n'est disponible pour afficher sa fenêtre." >&2
  exit 1
fi
exec "$racine/build/app/talvorin"
