#!/bin/sh
# Sets up, builds (Release) and runs every test. VEXLINGS_WERROR=ON (as CI
# sets it) makes every warning an error.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Ninja for a new build folder; an existing one keeps its generator.
gen=""
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null; then gen="-G Ninja"; fi
# shellcheck disable=SC2086
cmake -S . -B build $gen -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DVEXLINGS_WERROR="${VEXLINGS_WERROR:-OFF}"
cmake --build build -j"$(nproc)"
cd build && ctest --output-on-failure -j"$(nproc)"
