#!/usr/bin/env bash
# Builds the Debian package from a built tree (default build/release), checks it with
# lintian and desktop-file-validate, unpacks it into a private root and runs the
# programs from there, from an empty folder. The machine's own packages are never
# touched: a zembrik the user installed stays as it was (checked at the end), and the
# test needs no root.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=$(realpath "${1:-build/release}")

fail() {
    echo "package test: FAILED: $*" >&2
    exit 1
}

# A package test of another checkout may install and remove the package itself: one at a
# time, so that what this one finds installed stays put while it runs.
exec 9>/tmp/zembrik-package-test.lock
flock 9

# What of zembrik this machine has installed, to compare at the end.
installed_state() {
    dpkg-query -W -f='${Status} ${Version}\n' zembrik 2>/dev/null || echo "not installed"
    for f in /usr/bin/zembrik /usr/bin/zembrik-frames /usr/bin/zembrik-inspect \
        /usr/share/zembrik/globe.avi /usr/share/applications/zembrik.desktop; do
        if [ -e "$f" ]; then sha256sum "$f"; else echo "no $f"; fi
    done
}
before=$(installed_state)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# cpack writes into the build tree; a private copy of the package goes on from there.
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
debs=("$build"/package/zembrik_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
cp "${debs[0]}" "$work/"
deb=$work/$(basename "${debs[0]}")
echo "== lintian $(basename "$deb")"
lintian_out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi

echo "== dependencies"
# Every library the programs load comes from a package the machine has (the test runs
# them from the private root against the machine's libraries).
missing=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/^ *//' -e 's/[ (].*//' |
    while read -r package; do
        [ -z "$package" ] || dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null |
            grep -q '^install ok installed' || echo "$package"
    done)
[ -z "$missing" ] || fail "dependencies not installed here: $missing"

root=$work/root
echo "== unpacked into $root"
dpkg-deb -x "$deb" "$root"

echo "== desktop-file-validate"
desktop=$root/usr/share/applications/zembrik.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=zembrik %f' "$desktop" || fail "the desktop entry does not take a file"
for f in "$root"/usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/zembrik.png \
    "$root"/usr/share/zembrik/globe.avi \
    "$root"/usr/share/man/man1/{zembrik,zembrik-frames,zembrik-inspect}.1.gz \
    "$root"/usr/share/doc/zembrik/{copyright,changelog.Debian.gz,writing-a-page.md} \
    "$root"/usr/share/doc/zembrik/example/{page.txt,pictures/hills.png,fonts/DejaVuSerif-Bold.ttf}; do
    [ -s "$f" ] || fail "${f#"$root"} is not in the package"
done
for program in zembrik zembrik-frames zembrik-inspect; do
    for section in EXAMPLES FILES '"EXIT STATUS"'; do
        zcat "$root/usr/share/man/man1/$program.1.gz" | grep -qx "\.SH $section" ||
            fail "the manual page of $program has no section $section"
    done
done

# From an empty folder, as a user starting the installed programs would.
bin=$root/usr/bin
mkdir "$work/empty"
cd "$work/empty"
for program in zembrik zembrik-frames zembrik-inspect; do
    version=$("$bin/$program" --version) || fail "$program --version"
    [[ "$version" =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version says '$version'"
done
echo "== zembrik-inspect"
"$bin/zembrik-inspect" >"$work/inspect.json" || fail "zembrik-inspect exit code $?"
grep -q '"header"' "$work/inspect.json" || fail "zembrik-inspect printed no publication"
# The example beside the guide loads with its picture and without a warning.
"$bin/zembrik-inspect" --strict "$root/usr/share/doc/zembrik/example/page.txt" >/dev/null ||
    fail "the shipped example page draws warnings"

echo "== zembrik-frames session"
# The clip is found beside the unpacked program; the same session with a clip that
# does not exist shows the inset black. The two frames differ exactly where the video
# sits, and there the second one is black.
"$bin/zembrik-frames" --ticks 3 "$work/installed.png" || fail "session with the installed clip"
"$bin/zembrik-frames" --ticks 3 --clip "$work/none.avi" "$work/black.png" 2>"$work/black.err" ||
    fail "session without a clip"
grep -q "cannot play the clip $work/none.avi: there is no such file" "$work/black.err" ||
    fail "the missing clip was not told: $(cat "$work/black.err")"
[ -z "$(ls -A "$work/empty")" ] || fail "the session wrote into the current folder"
convert "$work/installed.png" "$work/black.png" -compose difference -composite \
    -colorspace gray -threshold 0 "$work/mask.png"
differing=$(convert "$work/mask.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
inset_max=$(convert "$work/black.png" "$work/mask.png" -compose multiply -composite \
    -colorspace gray -format '%[fx:int(maxima*255+0.5)]' info:)
echo "video pixels: $differing, brightest of them without the clip: $inset_max"
[ "$differing" -ge 5000 ] || fail "the installed clip did not play ($differing pixels differ)"
[ "$inset_max" -eq 0 ] || fail "frames differ outside the video inset"

cd "$source"
[ "$(installed_state)" = "$before" ] || fail "the machine's own zembrik changed during the test"
echo "package test: passed"
