#!/usr/bin/env bash
# Builds Morvane's Debian package and checks it the way a user meets it:
# the desktop files and manual pages validate, lintian finds no error, the
# unpacked morvane-run runs, and, installed for real, the desktop entry
# starts Morvane with a file, a second start hands its file over, the .dfa
# type is known, and the package removes cleanly.
#
# Installing needs root (directly or through sudo); CI runs this as root on
# a throwaway machine. The package is left in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/virtual_display.sh
source scripts/virtual_display.sh

morvane_ensure_packages "${MORVANE_BUILD_PACKAGES[@]}" \
  "${MORVANE_TEST_PACKAGES[@]}" "${MORVANE_PACKAGE_PACKAGES[@]}"

app_id=io.github.morvane.Morvane
fixture=tests/tools/fixtures/identifier.dfa
version=$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
build="build-package"

as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)

work=$(mktemp -d)
xvfb_pid=
app_pid=
installed=
cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [[ -n $installed ]]; then
    "${as_root[@]}" apt-get remove -y -qq morvane >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to 20 seconds for a window whose title matches the regular
# expression $1.
wait_for_window() {
  timeout 20 xdotool search --sync --name "$1" 2>/dev/null | head -n1
}

# A path as a regular expression that matches only itself.
regex_of() {
  # shellcheck disable=SC2001  # one bracket expression beats a dozen ${//}
  sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"
}

echo "== Desktop files and manual pages"
desktop-file-validate "desktop/$app_id.desktop"
appstreamcli validate --no-net "desktop/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "desktop/$app_id.metainfo.xml" ||
  fail "the metainfo has no release for version $version"
# The file type package must be one that update-mime-database accepts.
mkdir -p "$work/mime/packages"
cp "desktop/$app_id.xml" "$work/mime/packages/"
update-mime-database "$work/mime"
grep -q '^application/x-morvane-dfa$' "$work/mime/types" ||
  fail "update-mime-database did not take application/x-morvane-dfa"
grep -qx 'application/x-morvane-dfa:application-x-morvane-dfa' \
  "$work/mime/icons" || fail "the .dfa type names no icon of its own"

echo "== Package"
rm -f "$build"/morvane_*.deb
# Debian's hardening flags, as a package built by dpkg-buildpackage has;
# given on every configure, since a cached build folder ignores CXXFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB)
debs=("$build"/morvane_*.deb)
deb=${debs[0]}
[[ ${#debs[@]} -eq 1 && -f $deb ]] || fail "cpack made no single package"
dpkg-deb --info "$deb"

for page in morvane morvane-run; do
  warnings=$(groff -ww -man -Tutf8 "$build/generated/$page.1" 2>&1 >/dev/null)
  warnings+=$(LC_ALL=C.UTF-8 MANWIDTH=80 \
    man --warnings -E UTF-8 -l "$build/generated/$page.1" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page(1) renders with warnings: $warnings"
done

echo "== lintian"
lintian_status=0
lintian --display-info --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  lintian_status=$?
# Lintian also remarks that it runs as root; that is not about the package.
grep -v '^running with root privileges' "$work/lintian.log" || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors"

echo "== Unpacked morvane-run"
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/morvane-run" --version | grep -qx "morvane-run $version" ||
  fail "morvane-run --version does not say $version"
expected=$'[ (1) a1]\n[a (2) 1]\n[a1 ((2)) ]\nString ACCEPTED!'
[[ $("$work/root/usr/bin/morvane-run" "$fixture" a1) == "$expected" ]] ||
  fail "the unpacked morvane-run does not trace a1 through $fixture"

echo "== Installed"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq "./$deb" >/dev/null
installed=yes
[[ $(command -v morvane) == /usr/bin/morvane ]] || fail "morvane is not installed"
morvane --version | grep -qx "morvane $version" ||
  fail "morvane --version does not say $version"

cp "$fixture" "$work/first.dfa"
cp "$fixture" "$work/second.dfa"
cp "$fixture" "$work/no extension"
for file in first.dfa "no extension"; do
  type=$(xdg-mime query filetype "$work/$file")
  [[ $type == application/x-morvane-dfa ]] ||
    fail "xdg-mime calls $file $type, not application/x-morvane-dfa"
done
# The icon the type names, in every size the theme is given.
hicolor=/usr/share/icons/hicolor
icons=("$hicolor/scalable/mimetypes/application-x-morvane-dfa.svg")
for size in 16 22 24 32 48 64 128 256; do
  icons+=("$hicolor/${size}x$size/mimetypes/application-x-morvane-dfa.png")
done
for icon in "${icons[@]}"; do
  [[ -f $icon ]] || fail "the .dfa type's icon $icon is not installed"
done
bash -c 'source /usr/share/bash-completion/bash_completion &&
  source /usr/share/bash-completion/completions/morvane-run &&
  complete -p morvane-run' >/dev/null || fail "no completion for morvane-run"

echo "== Started from its desktop entry under Xvfb"
morvane_start_xvfb "$work" || fail "Xvfb did not start"
# A runtime folder of this check's own, so no other Morvane of this user
# takes the files.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
[[ $exec_line == *' %F' ]] || fail "the Exec line takes no files: $exec_line"
read -ra command <<<"${exec_line% %F}"
(cd "$work" && exec "${command[@]}" first.dfa) >"$work/morvane.log" 2>&1 &
app_pid=$!
window=$(wait_for_window '^Morvane$') || true
[[ -n $window ]] || fail "no main window; $(cat "$work/morvane.log")"

# The automaton windows live inside the main window, so X knows only the
# main window's title. A maximized automaton window puts its caption there
# ("Morvane - [CAPTION]"); a double-click on its title bar maximizes it. The
# first automaton window sits at the top left, below the menu bar.
first_title="^Morvane - \[$(regex_of "$work/first.dfa")\]$"
for y in 20 24 28 32 36 40 44 48; do
  xdotool mousemove --window "$window" 150 "$y" click --repeat 2 --delay 80 1
  sleep 0.5
  xdotool search --name "$first_title" >/dev/null 2>&1 && break
done
[[ -n $(wait_for_window "$first_title") ]] ||
  fail "no automaton window captioned $work/first.dfa"
echo "An automaton window is captioned $work/first.dfa"

# A second start hands its file to the running program and ends; the new
# window opens maximized like the one in front, so its caption shows too.
(cd "$work" && timeout 20 morvane second.dfa) ||
  fail "the second start did not end by itself with status 0"
[[ -n $(wait_for_window "^Morvane - \[$(regex_of "$work/second.dfa")\]$") ]] ||
  fail "the running Morvane did not open second.dfa"
kill -0 "$app_pid" || fail "the first Morvane is gone"
echo "The second start's file opened in the running Morvane"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

echo "== Removed"
"${as_root[@]}" apt-get remove -y -qq morvane >/dev/null
installed=
[[ ! -e /usr/bin/morvane && ! -e /usr/share/applications/$app_id.desktop ]] ||
  fail "files of the package are left after its removal"
[[ $(xdg-mime query filetype "$work/first.dfa") != application/x-morvane-dfa ]] ||
  fail "the .dfa type is still known after the removal"
echo "PASS: the package builds, installs, runs and removes cleanly"
