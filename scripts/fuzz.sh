#!/usr/bin/env bash
# Builds the three fuzzers with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each on a copy of its
# seed corpus: the reply fuzzer (whole computations from arbitrary replies,
# fuzz/corpus/) for three fifths of the time, then the replies file reader
# (arbitrary bytes as a replies file, fuzz/replies_file/corpus/) and the
# field book's reader and reduction (arbitrary bytes as a field book,
# fuzz/fieldbook/corpus/) for a fifth each.
#
#   scripts/fuzz.sh           one minute; new inputs are kept in fuzz/corpus-run/,
#                             fuzz/replies_file/corpus-run/ and fuzz/fieldbook/corpus-run/
#   scripts/fuzz.sh --short   a fixed 25 seconds (15 + 5 + 5) on fresh copies, for the test suite
#   scripts/fuzz.sh SECONDS   that many seconds, like the one-minute run
#
# libFuzzer's own output goes to build-fuzz/fuzz.log,
# build-fuzz/fuzz-replies-file.log and build-fuzz/fuzz-fieldbook.log; a crash, an assertion, a leak or a hang
# (an input running over 10 s) makes the script fail and leaves the input in
# build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
short=false
case "${1:-}" in
  --short) seconds=25; short=true ;;
  "") ;;
  *[!0-9]*) echo "usage: scripts/fuzz.sh [--short | SECONDS]" >&2; exit 2 ;;
  *) seconds=$1 ;;
esac
# Three fifths for the computation, which has far more paths to cover.
reply_seconds=$(( seconds * 3 / 5 ))
book_seconds=$(( (seconds - reply_seconds) / 2 ))
file_seconds=$(( seconds - reply_seconds - book_seconds ))
if [ "$reply_seconds" -lt 1 ] || [ "$file_seconds" -lt 1 ] || [ "$book_seconds" -lt 1 ]; then
  echo "fuzz: give at least 3 seconds" >&2
  exit 2
fi

build=build-fuzz
mkdir -p "$build"
# Two cores are shared with the rest of the suite.
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

if ! cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUORVEL_FUZZ=ON -DQUORVEL_SANITIZE=ON -DQUORVEL_WINDOW=OFF -DQUORVEL_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >"$build/configure.log" 2>&1 ||
   ! cmake --build "$build" -j"$jobs" --target quorvel_fuzz quorvel_fuzz_replies_file quorvel_fuzz_fieldbook >"$build/build.log" 2>&1; then
  tail -n 30 "$build/configure.log" "$build/build.log" 2>/dev/null
  echo "fuzz: FAILED to build the fuzzers (see $build/build.log)"
  exit 1
fi

rm -rf "$build/artifacts"
mkdir -p "$build/artifacts"

# fuzz NAME PROGRAM SEEDS CORPUS DICTIONARY MAX_LEN SECONDS LOG
fuzz() {
  local name=$1 program=$2 seeds=$3 corpus=$4 dict=$5 max_len=$6 time=$7 log=$8
  if [ "$short" = true ]; then rm -rf "$corpus"; fi
  if [ ! -d "$corpus" ]; then
    mkdir -p "$corpus"
    cp "$seeds"/* "$corpus"/
  fi
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$program" "$corpus" \
      -dict="$dict" -max_total_time="$time" -max_len="$max_len" -len_control=0 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
      >"$log" 2>&1 || status=$?

  local runs coverage inputs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  inputs=$(find "$corpus" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ -z "$runs" ]; then
    grep -E '^(quorvel .*fuzz:|==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -n 20 || true
    tail -n 20 "$log"
    echo "fuzz: $name FAILED after ${time}s: exit $status; input in $build/artifacts/, log in $log"
    exit 1
  fi
  echo "fuzz: $name: ${runs} runs in ${time}s, ${coverage:-cov: ?}, ${inputs} inputs in $corpus, nothing found"
}

if [ "$short" = true ]; then
  reply_corpus=$build/corpus-short
  file_corpus=$build/corpus-replies-file-short
  book_corpus=$build/corpus-fieldbook-short
else
  reply_corpus=fuzz/corpus-run
  file_corpus=fuzz/replies_file/corpus-run
  book_corpus=fuzz/fieldbook/corpus-run
fi

fuzz replies "$build/fuzz/quorvel_fuzz" fuzz/corpus "$reply_corpus" fuzz/replies.dict 4096 \
  "$reply_seconds" "$build/fuzz.log"
fuzz "replies file" "$build/fuzz/replies_file/quorvel_fuzz_replies_file" fuzz/replies_file/corpus "$file_corpus" \
  fuzz/replies_file/replies_file.dict 4096 "$file_seconds" "$build/fuzz-replies-file.log"
fuzz "field book" "$build/fuzz/fieldbook/quorvel_fuzz_fieldbook" fuzz/fieldbook/corpus "$book_corpus" \
  fuzz/fieldbook/fieldbook.dict 8192 "$book_seconds" "$build/fuzz-fieldbook.log"
