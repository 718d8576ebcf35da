#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the game need.
# Only what is missing is installed; sudo is used when not root.
# With --game only what building and playing the game needs (no test
# libraries, no Xvfb); with --ci also what CI's sanitizer and fuzzing steps
# need (clang, its sanitizer and libFuzzer runtimes, the symbolizer for
# readable reports).
set -eu
GAME="cmake g++ make ninja-build ccache pkg-config git
libsdl2-dev libepoxy-dev libglm-dev libimgui-dev
libsqlite3-dev nlohmann-json3-dev libstb-dev
libgl1-mesa-dri libegl1-mesa libegl-mesa0"
TESTS="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth"
PKGS="$GAME $TESTS"
for arg in "$@"; do
  case "$arg" in
    --game) PKGS="$GAME" ;;
    --ci) PKGS="$PKGS clang libclang-rt-14-dev llvm clang-format" ;;
    *) echo "setup: unknown argument $arg" >&2; exit 2 ;;
  esac
done
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "setup: installing$missing"
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
