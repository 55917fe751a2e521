#!/usr/bin/env bash
# The developer's loop: the layering check, an incremental build of build/ and the fast tests
# (everything but the real-window and server tests), about a minute after a one-file change. The
# README's test command (scripts/test.sh) runs everything before a change lands.
#   scripts/check.sh [CTEST ARGUMENTS...]     e.g. scripts/check.sh -R Sheets
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
python3 scripts/check-layers.py
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir build -L fast -j2 --output-on-failure "$@"
