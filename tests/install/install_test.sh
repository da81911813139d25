#!/usr/bin/env bash
# Installs the build into a prefix, moves the prefix elsewhere (so that only the lookup beside
# the program can find the assets) and plays one level of the installed game's headless demo.
#   install_test.sh <build dir> <scratch dir>
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/first" > "$scratch/install.log"
mv "$scratch/first" "$scratch/moved"
prefix=$scratch/moved
fail=0
[[ -x "$prefix/bin/zorvan" ]] || { echo "FAIL: no bin/zorvan"; fail=1; }
[[ -f "$prefix/share/zorvan/assets/settings/Zorvan_GameSettings.json" ]] ||
  { echo "FAIL: the assets are not in share/zorvan/assets"; fail=1; }
# Only the game, its assets, its desktop files and its manual page: no test, benchmark or tool
# program.
extra=$(cd "$prefix" && find . -type f ! -path './share/zorvan/assets/*' ! -path ./bin/zorvan \
  ! -path ./share/applications/org.example.zorvan.desktop \
  ! -path ./share/metainfo/org.example.zorvan.metainfo.xml \
  ! -path './share/icons/hicolor/*x*/apps/org.example.zorvan.png' \
  ! -path ./share/man/man6/zorvan.6.gz)
[[ -z "$extra" ]] || { echo "FAIL: installed beside the game: $extra"; fail=1; }
# The software centre's description is valid, and names the menu entry that is installed.
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.example.zorvan.metainfo.xml" ||
    { echo "FAIL: appstreamcli refuses the metainfo"; fail=1; }
else
  echo "FAIL: appstreamcli is not installed (Debian package appstream)"
  fail=1
fi
grep -qx 'Exec=zorvan' "$prefix/share/applications/org.example.zorvan.desktop" ||
  { echo "FAIL: the desktop entry does not start zorvan"; fail=1; }
# Plays one level with the data in $1, outside the checkout, and prints its exit status last.
demo() {
  mkdir -p "$1"
  (cd "$scratch" && env -u ZORVAN_ASSETS_DIR DISPLAY= WAYLAND_DISPLAY= ZORVAN_DATA_DIR="$1" \
    "$prefix/bin/zorvan" --headless --levels 1 2>&1) && echo "exit 0" || echo "exit $?"
}
out=$(demo "$scratch/data")
echo "$out"
[[ "$out" == *"exit 0" ]] || { echo "FAIL: the headless demo did not exit 0"; fail=1; }
[[ -d "$scratch/data/headless-demo" ]] || { echo "FAIL: nothing written to ZORVAN_DATA_DIR"; fail=1; }
# It read the installed copy, not the build's: without the installed levels it has none.
rm -r "$prefix/share/zorvan/assets/levels"
out=$(demo "$scratch/data2")
echo "$out"
[[ "$out" == *"exit 1" ]] || { echo "FAIL: without the installed levels it did not exit 1"; fail=1; }
[[ $fail == 0 ]] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
