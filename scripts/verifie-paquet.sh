#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a distribution ships: builds the package as a distribution
# does (scripts/construit-paquet.sh, into build-paquet/ or the folder given),
# then checks that the .desktop file and the AppStream metadata pass their
# validators, that the package holds every installed file and depends on
# every library its programs load, and that lintian finds no error or
# warning in it. With CI set, it also installs the package as a user does,
# runs both programs, and purges it.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
paquet="$("$racine/scripts/construit-paquet.sh" "${1:-$racine/build-paquet}" | tail -n 1)"
build="$(dirname "$paquet")"

desktop-file-validate "$racine"/app/*.desktop
appstreamcli validate --no-net "$build"/app/*.metainfo.xml

contenu="$(dpkg-deb --contents "$paquet")"
# The manual, every page and picture of it: F1 opens it from there.
manuel="usr/share/help/fr/talvorin"
mapfile -t pages_manuel < <(cd "$racine/doc/manuel" && find . -type f \( -name '*.html' -o -name '*.png' \) \
  | sed "s|^\./|$manuel/|" | sort)
for fichier in "${pages_manuel[@]}" usr/bin/talvorin usr/bin/talvorin-cli usr/libexec/talvorin/talvorin-cli-courrier \
               usr/share/man/man1/talvorin.1.gz usr/share/man/man1/talvorin-cli.1.gz \
               usr/share/man/fr/man1/talvorin.1.gz usr/share/man/fr/man1/talvorin-cli.1.gz \
               usr/share/applications/org.talvorin.Talvorin.desktop \
               usr/share/metainfo/org.talvorin.Talvorin.metainfo.xml \
               usr/share/icons/hicolor/256x256/apps/talvorin.png \
               usr/share/icons/hicolor/scalable/apps/talvorin.svg \
               usr/share/doc/talvorin/copyright usr/share/doc/talvorin/changelog.gz; do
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
# Errors and warnings fail; the pedantic and informational findings are
# listed (packaging/lintian-overrides and packaging/LINTIAN.md say why those
# left are left).
lintian --fail-on error,warning --display-info --pedantic "$paquet"

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$paquet" >/dev/null
  talvorin-cli --version
  QT_QPA_PLATFORM=offscreen talvorin --version
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq talvorin >/dev/null
  if dpkg-query -W talvorin >/dev/null 2>&1 || [ -e /usr/bin/talvorin ] || [ -e /usr/share/doc/talvorin ] \
     || [ -e "/$manuel" ]; then
    echo "La purge du paquet talvorin a laissé des fichiers." >&2
    exit 1
  fi
fi
echo "$paquet"
dpkg-deb --field "$paquet" Version Depends Recommends
