#!/usr/bin/env bash
# Fails when a parameter or local variable breaks the naming convention of .clang-tidy.
#   scripts/check-naming.sh [BUILD] [--all]
# Needs the compile commands of a configured build folder (default: build). clang-tidy reads a file
# as slowly as a compiler, so only what changed is checked: the C++ files changed since the base
# (KORVANE_NAMING_BASE, else the merge base with the upstream branch, else, in a clone of the
# upstream itself as CI makes, the commits of the last day) and the sources that include a changed
# header. The whole tree with --all, when .clang-tidy changed, or when no base is known.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
all=false
for arg in "$@"; do
  case "$arg" in
  --all) all=true ;;
  *) build="$arg" ;;
  esac
done
cd "$root"

base="${KORVANE_NAMING_BASE:-}"
if [ -z "$base" ] && ! $all; then
  upstream=$(git rev-parse --abbrev-ref --symbolic-full-name '@{upstream}' 2>/dev/null || true)
  if [ -n "$upstream" ] && [ "$(git rev-parse HEAD)" != "$(git rev-parse "$upstream")" ]; then
    base=$(git merge-base HEAD "$upstream")
  else
    base=$(git rev-list -1 --before="@$(($(git log -1 --format=%ct HEAD) - 86400))" HEAD 2>/dev/null || true)
  fi
fi
[ -n "$base" ] || all=true

sources() { git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp'; }
if $all; then
  files=$(sources)
else
  changed=$( (
    git diff --name-only "$base" --
    git ls-files --others --exclude-standard
  ) | sort -u)
  if grep -qx '.clang-tidy' <<<"$changed"; then
    files=$(sources)
  else
    files=$( (
      grep -E '^(src|tests|bench)/.*\.cpp$' <<<"$changed" || true
      for header in $(grep -E '^(src|tests|bench)/.*\.h$' <<<"$changed" || true); do
        [ -f "$header" ] || continue
        name="${header#src/}"
        name="${name#tests/}"
        sources | xargs grep -lF "\"$name\"" || true
      done
    ) | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  fi
fi

count=$(grep -c . <<<"$files" || true)
if [ "$count" -eq 0 ]; then
  echo "naming: no C++ file changed since ${base:0:12}"
  exit 0
fi
out=$(xargs -P 2 -n 8 clang-tidy -p "$build" --quiet <<<"$files" 2>/dev/null |
  grep -E 'warning: .*\[readability-identifier-naming\]' || true)
if [ -n "$out" ]; then
  echo "$out"
  echo "naming: $(echo "$out" | wc -l) name(s) break the convention in .clang-tidy"
  exit 1
fi
if $all; then
  echo "naming: every parameter and local of the $count files follows .clang-tidy"
else
  echo "naming: every parameter and local of the $count files changed since ${base:0:12} follows .clang-tidy"
fi
