#!/bin/sh
# Fails, naming the files, when a tracked C or C++ file differs from what
# clang-format makes of it (.clang-format). With --fix formats them instead.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = --fix ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
# shellcheck disable=SC2086
bad=$(clang-format --dry-run $files 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*clang-format-violations.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check-format: not formatted (scripts/check-format.sh --fix formats them):" $bad >&2
  exit 1
fi
echo "check-format: $(echo "$files" | wc -l) files formatted"
