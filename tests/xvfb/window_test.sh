#!/usr/bin/env bash
# The real game in a virtual display, started afresh with its own ad network as a player gets
# it: it opens its 540 x 960 window, and real mouse clicks take it from the consent card past the
# app-open ad (closed with its close control) to the menu, through the levels panel and the
# interstitial that the level tile shows into Easy level 1, where a click on a holder lifts its
# top ball and further clicks win the level; the interstitial of the level-complete panel is
# closed too. At each step a picture of the window (the game's own F12 screenshot) is checked by
# the probe as a player would see it: the panels, buttons and texts of the step, the holders and
# balls of the level file in their places, colours and symbols, the ad's page over everything,
# the banner at the bottom clear of every button. The probe plays the same steps headless at the
# window's size, with the same network, and gives the click points from the game's own layout.
# A resized window is drawn at its new size. Without a display the game says so in one line.
#
#   window_test.sh GAME PROBE [KEEP]    KEEP: a folder that gets the pictures of the steps
set -euo pipefail
game=$1
probe=$2
keep=${3:-}
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$work"/*.png "$keep"/ 2>/dev/null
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

shots=0
shot() {  # saves the next picture of the window; its path in $picture
  shots=$((shots + 1))
  xdotool key --window "$wid" F12
  wait_for "grep -q 'screenshot saved: .*zorvan-$shots.png' '$log'" 100 || fail "screenshot $shots not saved"
  picture="$ZORVAN_DATA_DIR/screenshots/zorvan-$shots.png"
}
# Waits up to $2 seconds until a picture of the window shows step $1 as the probe expects it
# (the panels and texts of the step, the board); then ($x, $y) is where to click next.
show() {
  local deadline=$((SECONDS + $2))
  while :; do
    shot
    if "$probe" step 540 960 "$1" "$picture" >"$work/at" 2>"$work/check"; then
      cp "$picture" "$work/$1.png"
      read -r x y <"$work/at"
      return 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cp "$picture" "$work/$1-failed.png"
      cat "$work/check" >&2
      fail "the window does not show step $1"
    fi
    sleep 0.5
  done
}
click() {  # a real mouse click at window pixel ($x, $y), once a running animation has ended
  sleep 0.3
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# A full-screen ad runs out by itself after a few seconds: its close control is clicked at once
# (no pause), and the log must gain the ad's closed line $1 after the click.
close_ad() {
  local closed
  closed=$(grep -c "$1" "$log" || true)
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  wait_for "[ \$(grep -c '$1' '$log') -gt $closed ]" 50 || fail "the click on the ad's close control at $x,$y did not close it"
}

# A first start: the consent card; "Yes"; the menu after the splash and the curtain; Play;
# the levels panel; tile 1; the tutorial once the curtain has lifted; "Got it"; the board of
# Easy level 1; a holder tapped lifts its top ball; the level won: the level-complete card.
show consent 10
click
show appopen 20
close_ad "Closed app open ad"
show menu 20
click
show levels 10
click
show interstitial 10
close_ad "ZV >> Admob:iad:Closed_M_Ecpm"
show tutorial 40
click
show board 10
before=$picture
bx=$x by=$y
click
wait_for 'grep -q "OnClickHolder" "$log"' 50 || fail "the click at $bx,$by did not reach a holder"
show lifted 10
changed=$("$probe" changed "$before" "$picture" "$bx" "$by" 120)
[ "$changed" -gt 100 ] || fail "the clicked holder looks the same ($changed pixels changed)"
others=$("$probe" changed "$before" "$picture" "$x" "$y" 60)
[ "$others" -eq 0 ] || fail "an unclicked holder changed ($others pixels)"
colours=$("$probe" colours "$picture")

# The level won with real clicks (the lifted ball back, then the shortest solution): the
# level-complete card.
mapfile -t clicks < <("$probe" solution 540 960)
[ "${#clicks[@]}" -gt 2 ] || fail "the probe found no solution"
for c in "${clicks[@]}"; do
  read -r x y <<<"$c"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  sleep 0.2
done
show completead 30
close_ad "ZV >> Admob:iad:Closed_M_Ecpm"
show won 10

# A resized window is drawn at its new size.
xdotool windowsize --sync "$wid" 720 960
sleep 0.3
shot
[ "$("$probe" size "$picture")" = "720 960" ] || fail "after resizing, the picture is $("$probe" size "$picture")"

kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not end cleanly on SIGTERM"
game_pid=""
echo "window test: ok ($shots pictures, $colours colours, $changed pixels changed by the click, ${SECONDS} s)"
