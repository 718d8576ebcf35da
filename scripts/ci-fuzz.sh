#!/bin/bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in the sanitizer step's tree) and runs each
# for a bounded time on a copy of its seed corpus in fuzz/corpus/. A crash
# fails the run and leaves the input in the build directory (crash-*): turn
# it into a test.
set -euo pipefail
cd "$(dirname "$0")/.."
# The sanitizer step's build tree, when it ran first: the targets are built there.
build=${FUZZ_BUILD_DIR:-build-sanitize}
seconds=${FUZZ_SECONDS:-30}
targets="block_set block_set_png png input_script touch_script flags saved_keys"
# shellcheck disable=SC2046
./scripts/ci-sanitized-build.sh "$build" $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

# The store target writes and syncs a file per input: on a RAM disk that
# costs nothing, so the minute goes to inputs rather than to the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Two at a time: CI has two cores.
run() {
  local t=$1 work="$build/corpus-$1"
  rm -rf "$work" && mkdir -p "$work"
  # A target without seeds of its own starts from nothing.
  if [ -d fuzz/corpus/"$t" ]; then cp fuzz/corpus/"$t"/* "$work"/; fi
  (cd "$build" && "./fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=1024 \
    -max_len=65536 -timeout=10 -print_final_stats=1 "corpus-$t" >"fuzz-$t.log" 2>&1)
}
status=0
set -- $targets
while [ $# -gt 0 ]; do
  pids=""
  for t in "$1" "${2:-}"; do
    [ -n "$t" ] || continue
    run "$t" & pids="$pids $!"
  done
  for p in $pids; do wait "$p" || status=1; done
  shift; [ $# -gt 0 ] && shift
done
for t in $targets; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $t: $runs executions in ${seconds} s"
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|deadly signal' "$build/fuzz-$t.log"; then
    echo "fuzz: $t found a fault:" >&2
    tail -60 "$build/fuzz-$t.log" >&2
    status=1
  fi
done
exit $status
