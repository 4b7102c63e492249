#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, whatever the build and the tests need
# and this machine lacks.
set -euo pipefail

paquets=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libicu-dev
         libgtest-dev libgmock-dev libbenchmark-dev libgmime-3.0-dev libxml2-dev
         libxlsxwriter-dev libxml2-utils python3 libreoffice-calc-nogui
         qt6-translations-l10n appstream desktop-file-utils
         # The Debian package: its flags, its dependencies and its check.
         dpkg-dev lintian
         fonts-noto-color-emoji
         clang libclang-rt-dev clang-format
         poppler-utils fonts-dejavu-core
         libcurl4-openssl-dev libssl-dev nlohmann-json3-dev qtkeychain-qt6-dev libmimalloc-dev
         dovecot-core dovecot-imapd openssl curl gnome-keyring dbus-x11 libsecret-tools
         # KDE's wallet slow to answer, on the tests' own session bus.
         python3-dbus python3-gi
         # The authorization server of the sign-in tests (OAuth2, OpenID Connect).
         glewlwyd
         # gcore, to look for a password in a core of the batch tool.
         gdb
         # The results page's charts; Qt Charts' CMake files need Qt
         # OpenGL's, which qt6-charts-dev does not bring.
         qt6-charts-dev libqt6opengl6-dev
         # The French locale the window and its exports are tried under.
         locales
         # "Écrire un rappel" hands the mail link to the desktop through it.
         xdg-utils
         # The window's accessibility tree, read as a screen reader reads
         # it, on a screen of its own.
         xvfb xauth at-spi2-core python3-pyatspi
         # The sending tests' submission server, delivering by LMTP into
         # the test Dovecot.
         postfix dovecot-lmtpd)
manquants=()
for paquet in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed" \
    || manquants+=("$paquet")
done
if ((${#manquants[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  # Postfix asks how it should deliver: the tests start their own.
  echo "postfix postfix/main_mailer_type select No configuration" | $sudo debconf-set-selections
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
# The tests run the window and read its exports back in French: the locale
# must be there, whatever the machine was set up with.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf-\?8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i fr_FR -c -f UTF-8 -A /usr/share/locale/locale.alias fr_FR.UTF-8
fi
