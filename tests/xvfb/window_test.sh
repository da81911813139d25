#!/usr/bin/env bash
# The real game in a virtual display: it opens its 540 x 960 window, a real mouse click on a
# holder lifts its top ball, and pictures of the window (the game's own F12 screenshot) show
# the board and the change; a resized window is drawn at its new size. Without a display the
# game says so in one line.
#
#   window_test.sh GAME PROBE
set -euo pipefail
game=$1
probe=$2
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window test: $*" >&2
  [ -f "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err" >&2
  exit 1
}
# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
  for _ in $(seq "$2"); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# No display: one line that points at the headless demo, and a failure code.
if env -u DISPLAY -u WAYLAND_DISPLAY ZORVAN_DATA_DIR="$work/nodisplay" "$game" >"$work/nd.out" 2>"$work/nd.err"; then
  fail "started without a display"
fi
[ "$(wc -l <"$work/nd.err")" -eq 1 ] || fail "no-display message is not one line: $(cat "$work/nd.err")"
grep -q -- "scripts/play --headless" "$work/nd.err" || fail "no hint at the headless demo"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for '[ -s "$work/display" ]' 100 || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

export ZORVAN_DATA_DIR="$work/data"
# In a sanitized build: the system's graphics, D-Bus and sound libraries leave allocations behind
# at exit (some from libraries already unloaded) that the leak checker cannot tell from the
# game's; leaks of the drawing code are checked by the software renderer's tests.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
log="$ZORVAN_DATA_DIR/zorvan.log"
"$game" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wait_for 'grep -q "first frame drawn" "$log" 2>/dev/null' 200 || fail "no first frame"
wid=$(xdotool search --sync --name '^Zorvan$' | head -n1)
[ -n "$wid" ] || fail "no window named Zorvan"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "540x960" ] || fail "window is $geometry, not 540x960"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1  # the board settles

shot() {  # $1: the number of the screenshot
  xdotool key --window "$wid" F12
  wait_for "grep -q 'screenshot saved: .*zorvan-$1.png' '$log'" 100 || fail "screenshot $1 not saved"
}
shot 1
before="$ZORVAN_DATA_DIR/screenshots/zorvan-1.png"
[ "$("$probe" size "$before")" = "540 960" ] || fail "screenshot is not 540 x 960"
colours=$("$probe" colours "$before")
[ "$colours" -gt 50 ] || fail "screenshot shows almost nothing ($colours colours)"

mapfile -t holders < <("$probe" holders 540 960)
[ "${#holders[@]}" -ge 2 ] || fail "the probe found ${#holders[@]} holders"
read -r x y <<<"${holders[0]}"
read -r lx ly <<<"${holders[${#holders[@]} - 1]}"
xdotool mousemove --window "$wid" "$x" "$y" click 1
wait_for 'grep -q "OnClickHolder" "$log"' 50 || fail "the click at $x,$y did not reach a holder"
sleep 0.7  # the lift plays
shot 2
after="$ZORVAN_DATA_DIR/screenshots/zorvan-2.png"
changed=$("$probe" changed "$before" "$after" "$x" "$y" 120)
[ "$changed" -gt 100 ] || fail "the clicked holder looks the same ($changed pixels changed)"
others=$("$probe" changed "$before" "$after" "$lx" "$ly" 60)
[ "$others" -eq 0 ] || fail "an unclicked holder changed ($others pixels)"

# A resized window is drawn at its new size.
xdotool windowsize --sync "$wid" 720 960
sleep 0.3
shot 3
[ "$("$probe" size "$ZORVAN_DATA_DIR/screenshots/zorvan-3.png")" = "720 960" ] ||
  fail "after resizing, the picture is $("$probe" size "$ZORVAN_DATA_DIR/screenshots/zorvan-3.png")"

kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not end cleanly on SIGTERM"
game_pid=""
echo "window test: ok (${#holders[@]} holders, $colours colours, $changed pixels changed by the click)"
