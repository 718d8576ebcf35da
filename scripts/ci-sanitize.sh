#!/bin/bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) and runs it under Xvfb. Any report fails the run; only leaks of the
# system's D-Bus library and of the software GL driver are suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD_DIR:-build-sanitize}
jobs=$(nproc)
t=$(date +%s)
./scripts/ci-sanitized-build.sh "$build"
echo "ci-sanitize: build $(($(date +%s) - t)) s"

supp="$PWD/scripts/sanitize/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The software GL driver is preloaded so that it stays mapped until exit:
# unloaded, what it keeps for the process shows as leaks of unknown code,
# which no suppression can name without hiding the game's own.
preload=""
for dri in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/*/dri/swrast_dri.so; do
  if [ -e "$dri" ]; then preload="$dri"; break; fi
done
[ -n "$preload" ] || { echo "ci-sanitize: no software GL driver found" >&2; exit 1; }
root=$PWD
log="$root/$build/ctest.log"
cd "$build"
# Left out here: the tests that only compare the software renderer's pixels
# with what a picture should show. Their code runs under the sanitizers in
# GameWindow.ScriptedRunInAWindowReplaysTheHeadlessRun and the other window
# tests; the pictures themselves are checked in the Release step.
pictures='^(GameWindow\.GameShowsSkyAboveLitTexturedTerrain|LampPicture\..*|BackendPicture\.(SkyOnTopGroundBelow|LightLevelsBecomeBrightness|CubesShowTheirOutsideFaces|GuiPicturesStandUpright))$'
xvfb-run -a -s "-screen 0 1280x720x24" env LD_PRELOAD="$preload" \
  ctest --output-on-failure -j"$jobs" --timeout 900 -E "$pictures" 2>&1 | tee "$log"
"$root/scripts/ci-no-skips.sh" "$log"
