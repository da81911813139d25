#!/usr/bin/env bash
# The program's command line without a window: --version, --help and a bad option.
#   cli_test.sh <zorvan> <version>
set -u
zorvan=$1
version=$2
fail=0
check() {  # what, got, want
  if [[ "$2" != "$3" ]]; then
    echo "FAIL: $1: got [$2], want [$3]"
    fail=1
  fi
}
out=$(DISPLAY= WAYLAND_DISPLAY= "$zorvan" --version); rc=$?
check "--version exit" "$rc" 0
check "--version line" "$out" "zorvan $version"
out=$(DISPLAY= WAYLAND_DISPLAY= "$zorvan" --help); rc=$?
check "--help exit" "$rc" 0
for word in --fullscreen --frames --headless --mode --levels --version ZORVAN_DATA_DIR \
  ZORVAN_ASSETS_DIR ZORVAN_REDUCE_MOTION; do
  [[ "$out" == *"$word"* ]] || { echo "FAIL: --help does not name $word"; fail=1; }
done
out=$(DISPLAY= WAYLAND_DISPLAY= "$zorvan" --no-such-option 2>/dev/null); rc=$?
check "bad option exit" "$rc" 2
check "bad option stdout" "$out" ""
err=$(DISPLAY= WAYLAND_DISPLAY= "$zorvan" --no-such-option 2>&1 >/dev/null)
[[ "$err" == *"--no-such-option"* ]] || { echo "FAIL: the error does not name the option: $err"; fail=1; }
[[ $fail == 0 ]] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
