#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; any report, and any warning of this second compiler,
# fails the run.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="$racine/build-sanitiseurs"
"$racine/scripts/installe-dependances.sh"
CC=clang CXX=clang++ "$racine/scripts/construit.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DTALVORIN_WERREUR=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" -DTALVORIN_MIMALLOC=OFF
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$racine/scripts/lsan-qt.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
