#!/usr/bin/env bash
# A soak of the viewer as a busy user would give it: for MINUTES, one window under a virtual
# display is handed good and bad drawings, packages and archives in a loop (its error boxes are
# closed as a user would), while command-line jobs run beside it and are killed at random. Prints
# the window's resident memory each minute and what is left in the temporary folder at the end.
# Fails when the window dies, a hand-off answers wrongly, the memory grows more than 20 % past the
# first minute, or anything is left behind.
#   scripts/soak.sh [MINUTES]      (default 10; needs a built build/, see scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-10}"
viewer="$root/build/src/app/korvane-viewer"
[ -x "$viewer" ] || {
  echo "soak: build the viewer first (scripts/build.sh)" >&2
  exit 2
}

work=$(mktemp -d)
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/QUAV/KorvaneViewer/Ini" "$work/files" "$work/out" \
  "$work/killed"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Main]\nLanguage=en\n' >"$XDG_CONFIG_HOME/QUAV/KorvaneViewer/Ini/korvane-viewer.ini"
unset QT_QPA_PLATFORM

xvfb_pid="" window_pid=""
finish() {
  [ -n "$window_pid" ] && kill -KILL "$window_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  jobs -p | xargs -r kill -KILL 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 121 160); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    disown "$xvfb_pid"
    export DISPLAY=":$n"
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

# What is handed over: drawings that open (0) and files that do not (1).
good=("$root"/samples/*.kdf "$root"/samples/*.sym "$root"/samples/*.kdx)
(cd "$root/samples" && zip -q "$work/files/package.zip" pump-unit.kdf ./*.sym)
good+=("$work/files/package.zip")
: >"$work/files/empty.kdf"
echo "not a drawing" >"$work/files/text.kdf"
head -c 3000 "$root/samples/hydraulic-circuit.kdf" >"$work/files/cut.kdf"
head -c 2000 "$root/samples/pump-unit.kdx" >"$work/files/cut.kdx"
head -c 4096 /dev/urandom >"$work/files/noise.zip"
bad=("$work/files/missing.kdf" "$work/files/empty.kdf" "$work/files/text.kdf" "$work/files/cut.kdx"
  "$work/files/noise.zip")
# A drawing cut off in the middle opens with its damaged records left out.
good+=("$work/files/cut.kdf")

fail() {
  echo "soak: FAILED: $*" >&2
  exit 1
}
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
main_window=""
viewer_windows() { xdotool search --onlyvisible --pid "$window_pid" 2>/dev/null || true; }
close_boxes() { # every window of the viewer but the main one is a box: Escape closes it
  local w
  for w in $(viewer_windows); do
    [ "$w" = "$main_window" ] && continue
    xdotool windowfocus --sync "$w" key Escape 2>/dev/null || true
  done
}

"$viewer" "$root/samples/pump-unit.kdf" >"$work/window.log" 2>&1 &
window_pid=$!
for _ in $(seq 200); do
  main_window=$(xdotool search --onlyvisible --name 'KorvaneViewer$' 2>/dev/null | head -n 1 || true)
  [ -n "$main_window" ] && break
  sleep 0.1
done
[ -n "$main_window" ] || fail "no window appeared"

start=$(date +%s)
end=$((start + minutes * 60))
next_minute=$((start + 60))
first_rss="" peak_growth=0 handoffs=0 wrong=0 jobs_run=0
echo "soak: $minutes minute(s); window $window_pid"
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 "$window_pid" 2>/dev/null || fail "the window died (see its log: $(tail -n 3 "$work/window.log"))"
  # A job beside the window, killed at random or left to finish. One that SIGKILL ends runs no
  # code of its own any more: inside the half millisecond between naming its finished output and
  # renaming it over the target, it leaves the output under its part name. Those jobs write
  # elsewhere; what they leave is counted, not failed.
  job_file=${good[RANDOM % ${#good[@]}]}
  end_by=$((RANDOM % 3))
  out_dir="$work/out"
  [ "$end_by" -eq 1 ] && out_dir="$work/killed"
  "$viewer" --render "$out_dir/job$((RANDOM % 4)).png" --size 400x300 "$job_file" >/dev/null 2>&1 &
  job=$!
  jobs_run=$((jobs_run + 1))
  # A hand-off: the answer says how the window's open went.
  if ((RANDOM % 3 == 0)); then
    file=${bad[RANDOM % ${#bad[@]}]} expected=1
  else
    file=${good[RANDOM % ${#good[@]}]} expected=0
  fi
  status=0
  timeout 30 "$viewer" "$file" >/dev/null 2>&1 || status=$?
  handoffs=$((handoffs + 1))
  if [ "$status" -ne "$expected" ]; then
    wrong=$((wrong + 1))
    echo "soak: handing over $(basename "$file") answered $status, not $expected" >&2
  fi
  close_boxes
  case $end_by in
  0) kill -TERM "$job" 2>/dev/null || true ;;
  1) kill -KILL "$job" 2>/dev/null || true ;;
  esac
  wait "$job" 2>/dev/null || true
  if [ "$(date +%s)" -ge "$next_minute" ]; then
    rss=$(rss_kb "$window_pid")
    if [ -z "$first_rss" ]; then
      first_rss=$rss
    else
      growth=$(((rss - first_rss) * 100 / first_rss))
      ((growth > peak_growth)) && peak_growth=$growth
    fi
    echo "soak: minute $(((next_minute - start) / 60)): window RSS $((rss / 1024)) MB," \
      "$handoffs hand-offs, $jobs_run jobs, unpack folders now: $(find "$TMPDIR" -mindepth 1 -maxdepth 1 | wc -l)"
    next_minute=$((next_minute + 60))
  fi
done
close_boxes

# The window ends as on SIGTERM; one more job start takes away what the killed jobs left.
kill -TERM "$window_pid"
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$window_pid" 2>/dev/null && fail "the window did not end on SIGTERM"
wait "$window_pid" 2>/dev/null || true
window_pid=""
# A job killed between making its unpack folder and locking it leaves a folder without a lock,
# which a start takes for one being made until it is 10 s old.
sleep 11
"$viewer" --dump "$root/samples/pump-unit.kdf" >/dev/null
left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1)
partial=$(find "$work/out" -name '*.part*')
killed_parts=$(find "$work/killed" -name '*.part*' | wc -l)
echo "soak: $handoffs hand-offs ($wrong answered wrongly), $jobs_run jobs; memory grew at most" \
  "$peak_growth % after the first minute; left in the temporary folder: ${left:-nothing};" \
  "outputs of SIGKILLed jobs left under a part name: $killed_parts"
[ "$wrong" -eq 0 ] || fail "$wrong hand-offs answered wrongly"
[ "$peak_growth" -le 20 ] || fail "the window's memory grew by $peak_growth % after the first minute"
[ -z "$left" ] || fail "left behind: $left"
[ -z "$partial" ] || fail "half-written outputs left: $partial"
echo "soak: passed"
