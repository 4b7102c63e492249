#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a distribution ships, on a configured and built folder (build/
# by default): the .desktop file and the AppStream metadata pass their
# validators, and `cpack -G DEB` makes a package holding every installed file.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$racine/build}" && pwd)"

desktop-file-validate "$racine"/app/*.desktop
appstreamcli validate --no-net "$build"/app/*.metainfo.xml

(cd "$build" && cpack -G DEB >/dev/null)
paquet="$(ls -t "$build"/talvorin_*.deb | head -n 1)"
contenu="$(dpkg-deb --contents "$paquet")"
for fichier in usr/bin/talvorin usr/bin/talvorin-cli usr/libexec/talvorin/talvorin-cli-courrier \
               usr/share/man/man1/talvorin.1.gz usr/share/man/man1/talvorin-cli.1.gz \
               usr/share/applications/org.talvorin.Talvorin.desktop \
               usr/share/metainfo/org.talvorin.Talvorin.metainfo.xml \
               usr/share/icons/hicolor/256x256/apps/talvorin.png \
               usr/share/doc/talvorin/copyright; do
  if ! grep -q " \./$fichier\$" <<<"$contenu"; then
    echo "Le paquet $paquet ne contient pas $fichier : vérifier les règles d'installation." >&2
    exit 1
  fi
done
echo "$paquet"
dpkg-deb --field "$paquet" Version Depends
