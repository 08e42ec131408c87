#!/usr/bin/env bash
# Same pixels and the same publication on both targets: runs the Linux and the Windows
# (under Wine) zembrik-frames on a table of views and sessions, and zembrik-inspect on
# the fixtures, and compares what they give: frames pixel for pixel (the PNG writers
# differ, so the files' bytes may), JSON and messages byte for byte with line ends aside.
#   compare-targets.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build/release, build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath "${1:-$root/build/release}")
windows=$(realpath "${2:-$root/build/windows}")
wine_run=("$root/scripts/wine-run.sh" "$windows/wineprefix")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A path as the Windows program takes it: Wine's drive Z: is the root folder. (A path
# that starts with / would read as a Windows-style /option.)
windows_path() {
    local p=${1//\//\\}
    echo "Z:$p"
}

fail() {
    echo "DIFFERENT: $*" >&2
    failures=$((failures + 1))
}

# The same pixels: ImageMagick counts the pixels that differ at all (fuzz 0).
same_pixels() {
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$differing" = "0" ]
}

# frames NAME ARGS...: one run on each target, from its build folder (where globe.avi is),
# writing NAME.png; an argument @dir becomes the folder NAME/ for --out-dir's frames, and
# @file:PATH the file PATH as each target names it.
frames() {
    local name=$1
    shift
    local l=$work/linux/$name w=$work/windows/$name wp a
    wp=$(windows_path "$w")
    local linux_args=() windows_args=()
    for a in "$@"; do
        case $a in
        @dir) linux_args+=("$l") windows_args+=("$wp") ;;
        @file:*) linux_args+=("${a#@file:}") windows_args+=("$(windows_path "${a#@file:}")") ;;
        *) linux_args+=("$a") windows_args+=("$a") ;;
        esac
    done
    (cd "$linux" && "$linux/tools/frames/zembrik-frames" "${linux_args[@]}" "$l.png") ||
        { fail "$name: the Linux run failed"; return; }
    (cd "$windows" && "${wine_run[@]}" "$windows/tools/frames/zembrik-frames.exe" \
        "${windows_args[@]}" "$wp.png") || { fail "$name: the Windows run failed"; return; }
    same_pixels "$l.png" "$w.png" || fail "$name: final frame"
    if [ -d "$l" ]; then
        local count=0
        for f in "$l"/frame-*.png; do
            count=$((count + 1))
            [ -f "$w/$(basename "$f")" ] || { fail "$name: no Windows $(basename "$f")"; continue; }
            same_pixels "$f" "$w/$(basename "$f")" || fail "$name: $(basename "$f")"
        done
        [ "$(ls "$w" | wc -l)" = "$count" ] || fail "$name: frame counts"
        echo "  $name: $count ticks"
    else
        echo "  $name"
    fi
}

mkdir -p "$work/linux" "$work/windows"
echo "== the clip each build made"
cmp "$linux/globe.avi" "$windows/globe.avi" || fail "globe.avi"

echo "== views"
frames flat
frames turned_left --turn 12000 --side 1
frames turned_right --turn 20000 --side 2 --spin 0.4
frames turned_far --turn 31400 --side 1 --tilt -0.5
frames back --spin 3.14159
frames back_turned --spin 2.5 --turn 16000 --side 2
frames near --distance 700 --roll 0.2
frames far_tilted --distance 4000 --tilt 0.9 --spin -0.7
frames colours --desktop '#808040' --video '#ff0000' --turn 5000 --side 2
echo "== an author's page with a picture of every kind the decoders read"
pictures=$work/pictures
mkdir -p "$pictures"
seeds=$root/fuzz/seeds/fuzz_picture
page=$pictures/page.txt
printf '<PAGES>1</PAGES>\r\n<SIZE>600,450</SIZE>\r\n' >"$page"
column=0
for picture in "$root/docs/example/pictures/hills.png" "$seeds/baseline.jpg" \
    "$seeds/progressive.jpg" "$seeds/grey.jpg" "$seeds/rgb.png" "$seeds/deep.png" \
    "$seeds/interlaced_alpha.png" "$seeds/grey_palette.png" "$seeds/rgb24.bmp" \
    "$seeds/palette8.bmp"; do
    cp "$picture" "$pictures/"
    key=p$column
    printf '<BITMAP %s>%s,1,1</BITMAP>\r\n<IMAGE %s>1,%d,%d,300,300,0,NO</IMAGE>\r\n' "$key" \
        "$(basename "$picture")" "$key" $((column % 3 * 330)) $((column / 3 * 250)) >>"$page"
    column=$((column + 1))
done
frames pictures --publication "@file:$page"
echo "== sessions (the clip playing)"
frames session_video --ticks 30 --out-dir @dir
frames session_auto --auto --ticks 64 --out-dir @dir
frames session_grab --grab rotate-tilt-spin --cursor 600,300 --ticks 10 --out-dir @dir
frames session_zoom --grab zoom --cursor 400,500 --ticks 6 --screen 1280x1024 --out-dir @dir
frames session_long --auto --ticks 5000 # the clip loops 70 times; the last frame compared

echo "== publications"
fixtures=$work/fixtures
mkdir -p "$fixtures"
cp "$root/resources/PubContent.txt" "$fixtures/pub_content.txt"
: >"$fixtures/empty.txt"
printf '%s\r\n' '<STRING q>say "hi"\</STRING>' \
    '<TEXT q>1,2,3,4,5,n,6,0FFh,0h,RIGHT,YES,NO,NO,NO,NO,NO</TEXT><TEXT none>1</TEXT>' \
    '<LINK>1,PAGE,7,Next,0,0,100,100</LINK><LINK>1,WEB,example-page,Home,0,0,1,1</LINK>' \
    '<TEMPLATEPAGES 2>1,4,5</TEMPLATEPAGES><FONT body>Arial,12</FONT>' \
    '<TITLE>T</TITLE>' '  <BOX>1,2</BOX>' >"$fixtures/records.txt"
# Texts in every alignment and style, carried faces and one beside the page, in Latin,
# Greek, Cyrillic and with combining marks.
cp /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf "$fixtures/Own.ttf"
cat >"$fixtures/words.txt" <<'PAGE'
<PAGES>1</PAGES><PAPERCOLOR>0EEF5FAh</PAPERCOLOR>
<FONT body>DejaVu Sans,13.5</FONT><FONT head>serif,28</FONT><FONT mono>monospace,12</FONT>
<FONT own>Own.ttf,18</FONT>
<STRING title>Words on the page</STRING>
<STRING left>Left: The quick brown fox jumps over the lazy dog. AVAWATa.</STRING>
<STRING centre>Centred: Ελληνικά γράμματα και Кириллица рядом.</STRING>
<STRING right>Right: Tiếng Việt, é a̧ ņ̃ combining marks.</STRING>
<STRING just>Justified: this paragraph is long enough to wrap over several lines, so that every line except its last touches both edges.</STRING>
<STRING styles>Bold italic underline strike</STRING>
<STRING keep>keep lines
second line, cut at the rectangle's right edge</STRING>
<STRING own>An author's own face, on a blue box.</STRING>
<BOX>1,40,600,440,160,1,0A08030h,01E2840h</BOX>
<TEXT title>1,40,20,920,1,head,80,01E2840h,0h,CENTER,NO,NO,NO,NO,NO,NO</TEXT>
<TEXT left>1,40,110,440,1,body,130,0h,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>
<TEXT centre>1,520,110,440,1,body,130,0800000h,0h,CENTER,NO,NO,NO,NO,NO,NO</TEXT>
<TEXT right>1,40,260,440,1,body,110,0h,0h,RIGHT,NO,NO,NO,NO,NO,NO</TEXT>
<TEXT just>1,520,260,440,1,body,200,0h,0C0E0FFh,JUSTIFY,NO,NO,NO,NO,YES,NO</TEXT>
<TEXT styles>1,40,400,440,1,body,60,0FFh,0h,LEFT,YES,YES,YES,YES,NO,NO</TEXT>
<TEXT own>1,60,620,400,1,own,120,0FFFFFFh,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>
<TEXT keep>1,520,500,300,1,mono,200,0h,0h,LEFT,NO,NO,NO,NO,NO,YES</TEXT>
PAGE
echo "== a page of texts"
frames words_flat --publication "@file:$fixtures/words.txt"
frames words_near --publication "@file:$fixtures/words.txt" --distance 700 --roll 0.2
frames words_curled --publication "@file:$fixtures/words.txt" --turn 14000 --side 1 --spin 0.3
frames words_back_curl --publication "@file:$fixtures/words.txt" --turn 22000 --side 2

inspect() { # inspect NAME ARGS...
    local name=$1 l w lc=0 wc=0
    shift
    l=$work/linux/$name
    w=$work/windows/$name
    (cd "$fixtures" && "$linux/tools/inspect/zembrik-inspect" "$@" >"$l.json" 2>"$l.err") || lc=$?
    (cd "$fixtures" && "${wine_run[@]}" "$windows/tools/inspect/zembrik-inspect.exe" "$@" \
        >"$w.json" 2>"$w.err") || wc=$?
    [ "$lc" = "$wc" ] || fail "inspect $name: exit codes $lc and $wc"
    cmp -s "$l.json" <(tr -d '\r' <"$w.json") || fail "inspect $name: JSON"
    cmp -s "$l.err" <(tr -d '\r' <"$w.err") || fail "inspect $name: messages"
    echo "  inspect $name (exit $lc)"
}
inspect embedded
inspect pub_content pub_content.txt
inspect empty empty.txt
inspect records records.txt
inspect records_strict --strict records.txt
inspect missing no-such-file.txt
inspect words words.txt

if [ "$failures" -ne 0 ]; then
    echo "compare-targets: $failures differences" >&2
    exit 1
fi
echo "compare-targets: both targets agree"
