#!/bin/sh
# CI step: the browser build, tested in headless Chromium against the
# desktop build (ctest label "web"). scripts/web.sh installs what it needs.
set -eu
cd "$(dirname "$0")/.."
./scripts/web.sh --install
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEXLINGS_WEB_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target vexlings
cd build && ctest -L web --output-on-failure
