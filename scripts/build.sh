#!/usr/bin/env bash
# Configures and builds the viewer into build/ (Release with debug info, Ninja), through ccache.
# Warnings in the project's code are errors (KORVANE_WERROR=OFF for a compiler newer than ours).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
# Objects are shared between clones in other folders and with the test command.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR="${KORVANE_WERROR:-ON}" >/dev/null
cmake --build build -j2
