#!/bin/sh
# Fails when a ctest log shows a skipped or not-run test: a skip must never
# hide a failure (a crash in a suite's set-up reads as a skip to ctest).
set -eu
if grep -E '\*\*\*(Skipped|Not Run)|tests did not run' "$1"; then
  echo "ci: a test was skipped or did not run (see above)" >&2
  exit 1
fi
