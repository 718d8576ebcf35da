#!/bin/bash
# One clang build for both sanitizer CI steps: AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, plus libFuzzer's coverage
# instrumentation, so that the suite and the fuzz targets share one
# compilation (CI has two cores). Usage: ci-sanitized-build.sh DIR [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only -O1"
gen=""
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then gen="-G Ninja"; fi
# shellcheck disable=SC2086
cmake -S . -B "$build" $gen -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVEXLINGS_WERROR="${VEXLINGS_WERROR:-OFF}" -DVEXLINGS_FUZZ=ON -DVEXLINGS_BENCH=OFF
if [ $# -gt 0 ]; then
  cmake --build "$build" -j"$(nproc)" --target "$@"
else
  cmake --build "$build" -j"$(nproc)"
fi
