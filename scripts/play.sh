#!/bin/sh
# Sets up, builds (Release) and starts the game. Extra arguments go to the game.
# Tests are left out of this configure, so it needs no test libraries.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --game
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)" --target vexlings
exec ./build/vexlings "$@"
