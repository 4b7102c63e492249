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
# Every library the packaged programs load must come with the package: from
# a package its Depends line names, or one that those bring in turn.
depends="$(dpkg-deb --field "$paquet" Depends | sed -E 's/ \([^)]*\)//g; s/, */ /g')"
# shellcheck disable=SC2086
apportes="$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $depends | grep -v '^ ' | sed 's/:.*//' | sort -u)"
deballe="$(mktemp -d)"
trap 'rm -rf "$deballe"' EXIT
dpkg-deb --extract "$paquet" "$deballe"
for programme in "$deballe"/usr/bin/* "$deballe"/usr/libexec/talvorin/*; do
  for bibliotheque in $(readelf -d "$programme" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    fournisseurs="$(dpkg -S "*/$bibliotheque" 2>/dev/null | sed 's/: .*//; s/, /\n/g; s/:[a-z0-9]*$//' | sort -u)"
    if ! grep -qxFf <(printf '%s\n' "$fournisseurs") <<<"$apportes"; then
      echo "Le paquet $paquet ne dépend d'aucun paquet qui apporte $bibliotheque, que charge ${programme#"$deballe"/} :" \
        "ajouter son paquet (${fournisseurs//$'\n'/ ou }) à TALVORIN_PAQUET_DEPENDANCES dans cmake/Paquet.cmake." >&2
      exit 1
    fi
  done
done
echo "$paquet"
dpkg-deb --field "$paquet" Version Depends
