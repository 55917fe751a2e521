#!/usr/bin/env bash
# Builds the Qt-free core, its tests and the libFuzzer harnesses into build-fuzz/ with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (and the fuzzer's coverage): one build serves
# both the sanitizer run of the core tests and the fuzzing.
#   scripts/build-sanitized.sh [TARGET...]      (default: everything)
# Environment: KORVANE_BUILD_LOCK names a lock file to hold while configuring and building (for
# machines where several builds share the cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$root/build-fuzz"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

locked() {
  if [ -n "${KORVANE_BUILD_LOCK:-}" ]; then flock "$KORVANE_BUILD_LOCK" "$@"; else "$@"; fi
}

targets=()
for t in "$@"; do targets+=(--target "$t"); done
CC=clang CXX=clang++ locked cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_CORE_ONLY=ON -DKORVANE_FUZZ=ON -DKORVANE_BENCH=OFF -DKORVANE_WERROR=ON >/dev/null
locked cmake --build "$build" -j2 "${targets[@]}"
