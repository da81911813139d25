#!/usr/bin/env bash
# Runs a test program as one process in its own empty folder for temporary files (it runs beside
# the one-case processes of the same program, whose files have the same names):
#   tests/shuffled.sh FOLDER PROGRAM [ARGS...]
set -euo pipefail
dir=$1
shift
rm -rf "$dir"
mkdir -p "$dir"
export TEST_TMPDIR="$dir"
exec "$@"
