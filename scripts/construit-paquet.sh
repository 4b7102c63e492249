#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a distribution builds it: an optimised build
# (link-time optimisation included) with Debian's hardening flags from
# dpkg-buildflags (stack protector, _FORTIFY_SOURCE, read-only relocations
# bound at start), into build-paquet/ (or the folder given), then
# `cpack -G DEB`. Prints the package's path.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build-paquet}"
"$racine/scripts/installe-dependances.sh"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
# CMake takes CXXFLAGS and LDFLAGS; the preprocessor's flags go with CXXFLAGS.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
"$racine/scripts/construit.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTALVORIN_BUILD_TESTS=OFF
(cd "$build" && cpack -G DEB >/dev/null)
ls -t "$build"/talvorin_*.deb | head -n 1
