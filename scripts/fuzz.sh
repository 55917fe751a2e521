#!/usr/bin/env bash
# The libFuzzer harnesses of fuzz/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer, core
# only, built into build-fuzz/ by scripts/build-sanitized.sh), one for every reader of outside data.
#   scripts/fuzz.sh SECONDS    fuzz each harness for SECONDS, two at a time on two cores; what they
#                              find grows build-fuzz/fuzz-corpus/<harness>/
#   scripts/fuzz.sh --replay   run every seed, fixture and kept input of each harness once (what
#                              the test command does)
#   scripts/fuzz.sh --keep     merge what the long runs found into the kept corpus, fuzz/corpus/,
#                              as the smallest set that covers the same code, to be committed
# Exits non-zero when any harness found a crash, leak, timeout or memory blow-up; its input is left
# in build-fuzz/fuzz-artifacts/<harness>/ and its log in build-fuzz/fuzz-logs/<harness>.log.
# Environment: KORVANE_BUILD_LOCK (see build-sanitized.sh); FUZZ_ONLY runs just the harnesses
# named in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mode=fuzz
seconds=60
case "${1:-60}" in
--replay) mode=replay ;;
--keep) mode=keep ;;
*[!0-9]* | "")
  echo "usage: scripts/fuzz.sh SECONDS | --replay | --keep" >&2
  exit 2
  ;;
*) seconds="$1" ;;
esac
build="$root/build-fuzz"
kept="$root/fuzz/corpus"

bash scripts/build-sanitized.sh fuzzers

# Seeds are copied fresh from the samples and fixtures on every run; what the fuzzer finds grows
# fuzz-corpus/ and is kept between runs.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
seed() { # seed <harness> <files...>: copies the files that exist
  local name="$1"
  shift
  mkdir -p "$seeds/$name"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$seeds/$name/"; done
  return 0
}
fixture_seeds() { # earlier findings of the harness are seeds, too
  seed "$1" tests/fixtures/fuzz/"$1"-*
}
seed fuzz_document samples/*.kdf samples/*.sym tests/fixtures/*.sym
seed fuzz_zip_package samples/*.kdx
seed fuzz_packed_drawing samples/*.kdx
seed fuzz_png samples/*.png tests/fixtures/pictures/*.png
seed fuzz_jpeg tests/fixtures/pictures/*.jpg
seed fuzz_ordering_code
seed fuzz_ini
seed fuzz_datasheet_index
for h in fuzz_document fuzz_zip_package fuzz_packed_drawing fuzz_png fuzz_jpeg fuzz_ordering_code \
  fuzz_ini fuzz_datasheet_index; do
  fixture_seeds "$h"
done
python3 - "$seeds" <<'EOF'
import glob, io, os, re, sys, zipfile

seeds = sys.argv[1]
# The legacy variant of each drawing: the same text with a byte that is not UTF-8.
for f in sorted(glob.glob("samples/*.sym"))[:4]:
    with open(f, "rb") as src:
        data = src.read()
    with open(os.path.join(seeds, "fuzz_document", "legacy-" + os.path.basename(f)), "wb") as out:
        out.write(data.replace(b"End.\r\n", b"End.\r\nComment=\xe9\r\n", 1))
# A package of a drawing with its symbols, in folders, and one with a name that climbs out.
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
    z.write("samples/check-valve.sym", "symbols/check-valve.sym")
    z.write("samples/orifice.sym", "plan/orifice.sym")
    z.writestr("readme.txt", "a package\n")
open(os.path.join(seeds, "fuzz_zip_package", "package.zip"), "wb").write(buf.getvalue())
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_STORED) as z:
    z.writestr("../outside.kdf", "Header:\r\nEnd.\r\n")
    z.writestr("plan.kdf", "Header:\r\nEnd.\r\n")
    z.writestr("~PrintPreview/page1.pdf", "%PDF-1.4\n")
open(os.path.join(seeds, "fuzz_zip_package", "climbing.zip"), "wb").write(buf.getvalue())
open(os.path.join(seeds, "fuzz_packed_drawing", "climbing.kdx"), "wb").write(buf.getvalue())
# The ordering-code blocks of the samples, each after a template made of its field sections.
n = 0
for f in sorted(glob.glob("samples/*.kdf")):
    text = open(f, encoding="utf-8", errors="replace").read()
    for m in re.finditer(r"FlexibleCode:\r?\n(.*?)EndFlexibleCode\.", text, re.S):
        body = m.group(1)
        fields = [s for s in re.findall(r"^\s*(\[[^\]\[]+\])", body, re.M)]
        n += 1
        with open(os.path.join(seeds, "fuzz_ordering_code", "sample-%d.txt" % n), "w") as out:
            out.write("K-" + "-".join(fields) + "\n" + body + "EndFlexibleCode.\r\n")
with open(os.path.join(seeds, "fuzz_ordering_code", "rules.txt"), "w") as out:
    out.write("XY10-[Size]-[Seal]x[[Size]x[Seal]]-[*Text]\n[Size]=M10\r\nM8=Size 8\r\nM10=Size 10||PMax=350\r\n"
              "[Seal]\r\nN=\r\nV=Viton\r\n[Size]+[Seal]\r\nM8=V\r\n[Size]&[Seal]\r\nM10=N\r\n"
              "[Size]^[Seal]\r\nM8;M10=N;V\r\n[[Size]x[Seal]]\r\nM8xV=||Weight=2\r\n[*Text]\r\n"
              "Description=Your text\r\nValue=abc\r\n[/Defaults/]\r\nA=||Price=0\r\n"
              "[/CodeList/]\r\nXY10-M10-N=NO||Price=1\r\n[/IPorts/]\r\nA=B\r\nEndFlexibleCode.\r\n")
with open(os.path.join(seeds, "fuzz_ini", "settings.ini"), "wb") as out:
    out.write(b"\xef\xbb\xbf; settings\r\nloose line\r\n[Window]\r\nLeft=10\r\nMaximized=1\r\n"
              b"Hex=0x1F\r\n[Recent Files]\r\nFile1=/home/a/plan.kdf\r\n  Key With Spaces = v \r\n"
              b"[window]\r\nleft=20\r\n[]\r\n=empty key\r\n")
with open(os.path.join(seeds, "fuzz_datasheet_index", "QuavLibrary__PDFs.Lib"), "wb") as out:
    out.write(b"\xef\xbb\xbf/kvfuzz/sheets/DV06.pdf\r\n/kvfuzz/more/pdf/sub/dv06.PDF\r\n"
              b"/kvfuzz/sheets/a/../b.pdf\r\n/etc/passwd\r\n")
with open(os.path.join(seeds, "fuzz_datasheet_index", "plain.Lib"), "wb") as out:
    out.write(b"/kvfuzz/sheets/one.pdf\n/kvfuzz/more/pdf/two.pdf\n")
EOF

# Largest input per harness: enough for the largest sample and then some.
declare -A max_len=(
  [fuzz_document]=131072 [fuzz_zip_package]=65536 [fuzz_packed_drawing]=65536 [fuzz_png]=65536
  [fuzz_jpeg]=65536 [fuzz_ordering_code]=16384 [fuzz_ini]=16384 [fuzz_datasheet_index]=65536)
harnesses=(fuzz_document fuzz_zip_package fuzz_packed_drawing fuzz_png fuzz_jpeg fuzz_ordering_code
  fuzz_ini fuzz_datasheet_index)
[ -n "${FUZZ_ONLY:-}" ] && read -r -a harnesses <<<"$FUZZ_ONLY"

run_harness() { # run_harness <harness>: one run in the chosen mode; its status
  local h="$1" corpus="$build/fuzz-corpus/$1" artifacts="$build/fuzz-artifacts/$1"
  local log="$build/fuzz-logs/$1.log"
  mkdir -p "$corpus" "$artifacts" "$kept/$h" "$(dirname "$log")"
  local args=()
  case "$mode" in
  fuzz) args=("$corpus" "$kept/$h" "$seeds/$h" -max_len="${max_len[$h]}" -max_total_time="$seconds") ;;
  # The first folder takes what a run adds; a replay adds nothing, but must not touch the kept one.
  replay)
    rm -rf "$build/fuzz-replay/$h"
    mkdir -p "$build/fuzz-replay/$h"
    args=("$build/fuzz-replay/$h" "$kept/$h" "$seeds/$h" -runs=0)
    ;;
  keep) args=(-merge=1 "$kept/$h" "$corpus" "$seeds/$h") ;;
  esac
  # Short allocation stacks and a small quarantine: with deep recursive readers, every new stack
  # and every freed block kept for checking add to the process size, which the long drawing runs
  # would otherwise take for a memory fault of the reader.
  ASAN_OPTIONS="detect_leaks=1:malloc_context_size=8:quarantine_size_mb=64:allocator_release_to_os_interval_ms=500" \
    UBSAN_OPTIONS="print_stacktrace=1" \
    nice -n 19 "$build/fuzz/$h" "${args[@]}" -dict="$root/fuzz/korvane.dict" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1
}

report() { # report <harness> <status>
  local h="$1" status="$2" log="$build/fuzz-logs/$1.log"
  local units
  units=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  echo "== $h ($mode): ${units:-?} inputs run$( [ "$mode" = fuzz ] && echo " in ${seconds}s")"
  [ "$mode" = fuzz ] && { grep -E '^#[0-9]+' "$log" | tail -n 1 || true; }
  if [ "$status" -ne 0 ]; then
    echo "!! $h failed (exit $status); see $log and $build/fuzz-artifacts/$h"
    grep -E 'ERROR: |runtime error|SUMMARY' "$log" | head -n 5 || true
    return 1
  fi
}

# Two harnesses at a time, one a core; the reports come in the harnesses' order.
failed=()
declare -A pids=()
for ((i = 0; i < ${#harnesses[@]}; i += 2)); do
  for h in "${harnesses[@]:i:2}"; do
    run_harness "$h" &
    pids[$h]=$!
  done
  for h in "${harnesses[@]:i:2}"; do
    status=0
    wait "${pids[$h]}" || status=$?
    report "$h" "$status" || failed+=("$h")
  done
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
case "$mode" in
keep) echo "fuzzing: kept corpus merged into fuzz/corpus/ ($(find "$kept" -type f | wc -l) inputs)" ;;
*) echo "fuzzing: no findings" ;;
esac
