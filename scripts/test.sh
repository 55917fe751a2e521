#!/usr/bin/env bash
# Builds everything and runs every test: the layering check, the full build with warnings as
# errors, the naming check, every test (the real-window ones under a virtual display), the Debian
# package check, then the core and its tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and every fuzz harness on its seeds and kept corpus. Long fuzzing
# runs are scripts/fuzz.sh SECONDS; the quick loop while working is scripts/check.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
started=$(date +%s)
step() { echo "== $* ($(($(date +%s) - started)) s)"; }

bash scripts/install-deps.sh

step "layering"
python3 scripts/check-layers.py

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

step "build"
KORVANE_WERROR=ON bash scripts/build.sh

# Parameters and locals follow the one naming convention of .clang-tidy.
step "naming"
bash scripts/check-naming.sh build

# The real-window tests need an X server; start one when none is there.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

step "tests"
ctest --test-dir build --output-on-failure -j2

# The Debian package: built, judged by Debian's tools, installed into a throw-away root and tried.
step "package"
bash scripts/check-package.sh build

# The Qt-free core (packages included) and its tests under the sanitizers; the same build holds
# the fuzz harnesses.
step "sanitizer build"
bash scripts/build-sanitized.sh
step "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-fuzz --output-on-failure -j2

# Every reader of outside data runs each of its seeds, fixtures and kept inputs once. Any crash,
# leak or hang fails the run.
step "fuzz replay"
bash scripts/fuzz.sh --replay
step "done"
