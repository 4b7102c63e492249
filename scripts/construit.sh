#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as first argument).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build}"
shift || true
cmake -S "$racine" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
