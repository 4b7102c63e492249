#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, whatever the build and the tests need
# and this machine lacks.
set -euo pipefail

paquets=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libicu-dev
         libgtest-dev libgmock-dev libbenchmark-dev libgmime-3.0-dev libxml2-dev
         libxlsxwriter-dev libxml2-utils python3 libreoffice-calc-nogui
         qt6-translations-l10n appstream desktop-file-utils
         fonts-noto-color-emoji
         clang libclang-rt-dev clang-format
         poppler-utils fonts-dejavu-core
         libcurl4-openssl-dev qtkeychain-qt6-dev libmimalloc-dev
         dovecot-core dovecot-imapd openssl curl gnome-keyring dbus-x11 libsecret-tools
         # The results page's charts; Qt Charts' CMake files need Qt
         # OpenGL's, which qt6-charts-dev does not bring.
         qt6-charts-dev libqt6opengl6-dev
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
