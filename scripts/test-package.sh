#!/usr/bin/env bash
# Builds the Debian package from a built tree (default build/release), checks it with
# lintian and desktop-file-validate, installs it on this machine, runs the installed
# programs from an empty folder and removes the package again, also on failure.
# Installing needs root (CI runs as root); as another user the test is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")

if [ "$(id -u)" -ne 0 ]; then
    echo "package test: SKIPPED, installing the package needs root (CI runs as root)"
    exit 0
fi

fail() {
    echo "package test: FAILED: $*" >&2
    exit 1
}

# One package test on the machine at a time: they install and remove the same package.
exec 9>/tmp/zembrik-package-test.lock
flock 9

rm -f "$build"/package/zembrik_*.deb
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
debs=("$build"/package/zembrik_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
echo "== lintian $(basename "$deb")"
lintian_out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi

work=$(mktemp -d)
remove_package() {
    apt-get remove -y -q --purge zembrik >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap remove_package EXIT
echo "== apt-get install $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >/dev/null

echo "== desktop-file-validate"
desktop-file-validate /usr/share/applications/zembrik.desktop || fail "the desktop entry is not valid"
for f in /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/zembrik.png \
    /usr/share/zembrik/globe.avi /usr/share/man/man1/{zembrik,zembrik-frames,zembrik-inspect}.1.gz; do
    [ -s "$f" ] || fail "$f is not installed"
done

# From an empty folder, as a user starting the installed programs would.
mkdir "$work/empty"
cd "$work/empty"
for program in zembrik zembrik-frames zembrik-inspect; do
    version=$("/usr/bin/$program" --version) || fail "$program --version"
    [[ "$version" =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version says '$version'"
done
echo "== zembrik-inspect"
/usr/bin/zembrik-inspect >"$work/inspect.json" || fail "zembrik-inspect exit code $?"
grep -q '"header"' "$work/inspect.json" || fail "zembrik-inspect printed no publication"

echo "== zembrik-frames session"
# The clip is found beside the installed program; the same session with a clip that
# does not exist shows the inset black. The two frames differ exactly where the video
# sits, and there the second one is black.
/usr/bin/zembrik-frames --ticks 3 "$work/installed.png" || fail "session with the installed clip"
/usr/bin/zembrik-frames --ticks 3 --clip "$work/none.avi" "$work/black.png" ||
    fail "session without a clip"
[ -z "$(ls -A "$work/empty")" ] || fail "the session wrote into the current folder"
convert "$work/installed.png" "$work/black.png" -compose difference -composite \
    -colorspace gray -threshold 0 "$work/mask.png"
differing=$(convert "$work/mask.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
inset_max=$(convert "$work/black.png" "$work/mask.png" -compose multiply -composite \
    -colorspace gray -format '%[fx:int(maxima*255+0.5)]' info:)
echo "video pixels: $differing, brightest of them without the clip: $inset_max"
[ "$differing" -ge 5000 ] || fail "the installed clip did not play ($differing pixels differ)"
[ "$inset_max" -eq 0 ] || fail "frames differ outside the video inset"

cd /
remove_package
trap - EXIT
[ ! -e /usr/bin/zembrik-frames ] || fail "the package was not removed"
echo "package test: passed"
