#!/usr/bin/env bash
# Builds the Debian package from the build, installs it with dpkg into a fresh root made here
# (its own dpkg database under that root: the machine's own is only read), checks what it put
# there, plays one level of the installed game's headless demo and removes the package again.
#   package_test.sh <build dir> <scratch dir> <source dir> <version>
set -euo pipefail
build=$1
scratch=$2
src=$3
version=$4
rm -rf "$scratch"
mkdir -p "$scratch"
fail=0
flunk() {
  echo "FAIL: $*"
  fail=1
}

start=$SECONDS
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$scratch"/out/zorvan_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL: no single zorvan_*.deb in $scratch/out"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes) in $((SECONDS - start)) s"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == zorvan ]] || flunk "Package is $(field Package)"
[[ $(field Version) == "$version" ]] || flunk "Version is $(field Version), the build's is $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || flunk "Architecture is $(field Architecture)"
[[ $(field Section) == games ]] || flunk "Section is $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
# The linked libraries' packages came from dpkg-shlibdeps (libc6 is one of them, with the
# version the program needs); the packages of what it opens by name come from the list, and
# the list is installed on every build machine.
[[ $depends == *"libc6 (>= "* ]] || flunk "no versioned libc6 in Depends: dpkg-shlibdeps did not run"
[[ $depends == *libsdl2-2.0-0* ]] || flunk "the SDL2 library's package is not in Depends"
while read -r p; do
  [[ $p == '' || $p == '#'* ]] && continue
  [[ ", $depends," == *", $p"[,\ ]* ]] || flunk "$p (deps/debian-runtime-packages.txt) is not in Depends"
  grep -qx -e "$p" -e "${p%%-[0-9]*}-dev" "$src/deps/debian-packages.txt" ||
    flunk "$p is not in deps/debian-packages.txt (itself or its -dev package)"
done < "$src/deps/debian-runtime-packages.txt"

# The fresh root. Its dpkg database knows the packages the game depends on as they are installed
# on this machine (their entries copied from the machine's), so dpkg checks the declared
# dependencies and their versions for real: no --force-depends.
root=$scratch/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$root/var/log"
: > "$admin/status"
declare -A copied=()
IFS=',' read -ra groups <<< "$depends"
for group in "${groups[@]}"; do
  found=0
  IFS='|' read -ra alternatives <<< "$group"
  for alternative in "${alternatives[@]}"; do
    name=$(echo "$alternative" | sed 's/(.*)//' | xargs)
    if dpkg-query -W -f='${Status}' "$name" 2> /dev/null | grep -q 'install ok installed'; then
      if [[ -z ${copied[$name]:-} ]]; then
        { dpkg-query --status "$name"; echo; } >> "$admin/status"
        # It owns no file of this root.
        dpkg-query -W -f='${binary:Package}\n' "$name" | while read -r owner; do
          : > "$admin/info/$owner.list"
        done
      fi
      copied[$name]=1
      found=1
    fi
  done
  [[ $found == 1 ]] || flunk "no package of the dependency '$(echo "$group" | xargs)' is installed here"
done
host_status=$(md5sum < /var/lib/dpkg/status)
# dpkg refuses to run as anyone but root unless told to try (--force-not-root): a root of our
# own needs no privilege, and the package has no maintainer scripts. As root it is not needed.
dpkg_in_root() {
  local force=()
  [[ $(id -u) == 0 ]] || force=(--force-not-root)
  PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --log="$root/var/log/dpkg.log" "${force[@]}" "$@"
}
dpkg_in_root --install "$deb" > "$scratch/dpkg-install.log" 2>&1 ||
  { cat "$scratch/dpkg-install.log"; echo "FAIL: dpkg --install into the fresh root"; exit 1; }
[[ $(dpkg-query --admindir="$admin" -W -f='${Status}' zorvan 2> /dev/null) == "install ok installed" ]] ||
  flunk "the fresh root's dpkg does not have zorvan installed"
[[ $(md5sum < /var/lib/dpkg/status) == "$host_status" ]] || flunk "the machine's dpkg status changed"

usr=$root/usr
[[ -x $usr/bin/zorvan ]] || flunk "no usr/bin/zorvan"
[[ $("$usr/bin/zorvan" --version) == "zorvan $version" ]] || flunk "zorvan --version: $("$usr/bin/zorvan" --version)"
# All of the assets, and nothing else beside the game's files.
diff <(cd "$src/assets" && find . -type f | sort) <(cd "$usr/share/zorvan/assets" && find . -type f | sort) ||
  flunk "the installed assets differ from the build's (above)"
icons=()
for size in 16 24 32 48 64 128 256 512; do
  icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/org.example.zorvan.png")
done
want=$(printf '%s\n' ./usr/bin/zorvan ./usr/share/applications/org.example.zorvan.desktop \
  ./usr/share/metainfo/org.example.zorvan.metainfo.xml ./usr/share/man/man6/zorvan.6.gz "${icons[@]}" | sort)
got=$(cd "$root" && find . -path ./var -prune -o -type f ! -path './usr/share/zorvan/assets/*' -print | sort)
[[ $got == "$want" ]] || flunk "the package's files beside the assets:
$(diff <(echo "$want") <(echo "$got") || true)"
# Each icon is a PNG of its folder's size (the width and height in its header).
for icon in "${icons[@]}"; do
  [[ -f $root/$icon ]] || continue
  side=${icon#*/hicolor/}
  side=${side%%x*}
  header=$(od -An -tx1 -j12 -N12 "$root/$icon" | tr -d ' \n')
  printf -v wanted '49484452%08x%08x' "$side" "$side"
  [[ $header == "$wanted" ]] || flunk "$icon is not a $side x $side PNG (header $header)"
done
# The menu entry and the software centre's description pass their validators.
desktop-file-validate "$usr/share/applications/org.example.zorvan.desktop" ||
  flunk "desktop-file-validate refuses the menu entry (Debian package desktop-file-utils)"
appstreamcli validate --no-net "$usr/share/metainfo/org.example.zorvan.metainfo.xml" > "$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log"; flunk "appstreamcli refuses the metainfo"; }
# The manual page has its sections, and its OPTIONS name every option of --help.
man=$(gzip -dc "$usr/share/man/man6/zorvan.6.gz")
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
  grep -qx "\.SH $section" <<< "$man" || flunk "the manual page has no $section section"
done
options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' <<< "$man" | sed 's/\\-/-/g')
for option in $("$usr/bin/zorvan" --help | grep -o -- '--[a-z][a-z-]*\|-h\b' | sort -u); do
  [[ $options == *"$option"* ]] || flunk "the manual page's OPTIONS do not name $option"
done
for variable in ZORVAN_DATA_DIR ZORVAN_ASSETS_DIR ZORVAN_REDUCE_MOTION; do
  grep -qx "\.B $variable" <<< "$man" || flunk "the manual page's ENVIRONMENT does not name $variable"
done

# The installed game plays one level headless, with the data it was installed with.
mkdir -p "$scratch/data"
out=$(cd "$scratch" && env -u ZORVAN_ASSETS_DIR DISPLAY= WAYLAND_DISPLAY= ZORVAN_DATA_DIR="$scratch/data" \
  "$usr/bin/zorvan" --headless --levels 1 2>&1) && rc=0 || rc=$?
echo "$out"
[[ $rc == 0 ]] || flunk "the installed game's headless demo exited $rc"
[[ $out == *"level "*": "*"won after"* ]] || flunk "the headless demo won no level"

# Removing it leaves nothing of it in the root.
dpkg_in_root --purge zorvan > "$scratch/dpkg-purge.log" 2>&1 ||
  { cat "$scratch/dpkg-purge.log"; flunk "dpkg --purge in the fresh root"; }
left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
[[ -z $left ]] || flunk "left after dpkg --purge: $left"
echo "checked in $((SECONDS - start)) s"
[[ $fail == 0 ]] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
