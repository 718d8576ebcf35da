#!/bin/bash
# ThreadSanitizer over the threaded paths: the world streamer on worker
# threads, meshes made on workers, the budget-paced
# streaming regression test and one budget-paced walk of the game. Only what
# those need is built (clang, -fsanitize=thread, its own build tree), so the
# step takes a few minutes on two cores. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD_DIR:-build-tsan}
jobs=${TSAN_JOBS:-$(nproc)}
flags="-fsanitize=thread -fno-omit-frame-pointer -gline-tables-only -O1"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DVEXLINGS_WERROR="${VEXLINGS_WERROR:-OFF}" -DVEXLINGS_BENCH=OFF -DVEXLINGS_FUZZ=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target vexlings test_generation test_mesh test_app

# As in the sanitizer step: the software GL driver stays mapped until exit.
preload=""
for dri in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/*/dri/swrast_dri.so; do
  if [ -e "$dri" ]; then preload="$dri"; break; fi
done
[ -n "$preload" ] || { echo "ci-tsan: no software GL driver found" >&2; exit 1; }
export TSAN_OPTIONS="suppressions=$PWD/scripts/sanitize/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4"
root=$PWD
log="$root/$build/tsan.log"
: >"$log"
run() {
  echo "--- ci-tsan: $*" | tee -a "$log"
  xvfb-run -a -s "-screen 0 1280x720x24" env LD_PRELOAD="$preload" "$@" >>"$log" 2>&1 || {
    echo "ci-tsan: failed: $*" >&2
    tail -80 "$log" >&2
    return 1
  }
}
cd "$build"
run ./tests/test_generation --gtest_filter='StreamerThreads*:StreamerStartUp*:ColumnLoader*'
run ./tests/test_mesh --gtest_filter='ChunkRendererWorkers*:OneBuildRunning*'

run ./tests/test_app --gtest_filter='BudgetStreaming*'
# One walk of the game as a window plays it: budget pacing, meshes on four workers.
walk="$root/$build/tsan-walk.txt"
{
  echo "at 1 hold Vertical 1"
  for f in $(seq 20 20 1200); do echo "at $f tap Jump"; done
  for f in $(seq 200 200 1200); do echo "at $f look 60 0"; done
} >"$walk"
run ./vexlings --headless --scene Game --seed 10 --frames 1200 --threads 4 --pacing budget \
  --view-distance 8 --data-dir "$root/$build/tsan-data" --input-script "$walk"
if grep -q "WARNING: ThreadSanitizer" "$log"; then
  echo "ci-tsan: ThreadSanitizer reports:" >&2
  grep -A30 "WARNING: ThreadSanitizer" "$log" | head -120 >&2
  exit 1
fi
echo "ci-tsan: $(grep -c '^--- ci-tsan' "$log") runs, 0 reports"
