#!/usr/bin/env bash
# The benchmark programs given fail, each with a line naming itself and the reason, when the
# level files they measure hold no levels: they run on a copy of the assets whose level and
# solution files are empty.
#   empty_levels_test.sh ASSETS_DIR PROGRAM...
set -euo pipefail
assets=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvan-empty-levels.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$assets" "$work/assets"
for f in "$work"/assets/levels/{Easy,Normal,Hard}{,.solutions}.json; do
  echo '{"levels":[]}' >"$f"
done
failures=0
for program in "$@"; do
  name=$(basename "$program")
  set +e
  err=$(ZORVAN_ASSETS_DIR="$work/assets" TMPDIR="$work" DISPLAY= WAYLAND_DISPLAY= \
    "$program" 2>&1 >/dev/null)
  status=$?
  set -e
  reason=$(grep "^$name: " <<<"$err" | head -n 1 || true)
  if [ "$status" -ne 1 ] || [ -z "$reason" ]; then
    echo "FAIL $name: exit status $status (wanted 1) and no line \"$name: ...\" on standard error"
    echo "$err" | tail -n 5
    failures=$((failures + 1))
  else
    echo "ok   $reason"
  fi
done
exit "$failures"
