#!/bin/sh
# Sets up, builds (Release) and starts the game. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target vexlings
exec ./build/vexlings "$@"
