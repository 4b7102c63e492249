#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core and its tests with clang and ThreadSanitizer and runs them:
# the collection and the tally read on several threads and name their files
# on another, and every report fails the run.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="$racine/build-threads"
"$racine/scripts/installe-dependances.sh"
CC=clang CXX=clang++ "$racine/scripts/construit.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVORIN_WERREUR=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" \
  -DTALVORIN_MIMALLOC=OFF -DTALVORIN_BUILD_APP=OFF
# GLib's slice allocator hands blocks between threads through atomics that
# ThreadSanitizer cannot see in a library it did not build: plain malloc.
export G_SLICE=always-malloc
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$racine/scripts/tsan.supp"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
