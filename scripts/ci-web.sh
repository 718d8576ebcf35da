#!/bin/sh
# CI step: the browser build, then its test in headless Chromium against the
# desktop build (ctest label "web"). The build runs here, outside the test's
# time limit; scripts/web.sh installs what it needs and keeps SDL2's builds
# outside the clone, so a warm machine compiles only the game.
set -eu
cd "$(dirname "$0")/.."
t=$(date +%s)
./scripts/web.sh
echo "ci-web: web build $(($(date +%s) - t)) s"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEXLINGS_WEB_TESTS=ON -DVEXLINGS_WEB_PREBUILT=ON >/dev/null
cmake --build build -j"$(nproc)" --target vexlings
cd build && ctest -L web --output-on-failure
