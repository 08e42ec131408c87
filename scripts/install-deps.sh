#!/usr/bin/env bash
# Installs every package the project needs on a fresh Debian 12 machine.
# Runs as root, or through sudo when started by another user.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format-14
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev libjpeg62-turbo-dev libpixman-1-dev
    libfreetype-dev libharfbuzz-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    qt6-base-dev libgl-dev libxcb1-dev
    xvfb xdotool imagemagick x11-utils fonts-dejavu-core
    openbox x11-xserver-utils python3
    libcli11-dev libstb-dev
    help2man lintian desktop-file-utils dpkg-dev fakeroot file
    # The 32-bit Windows program: MinGW-w64 (windres from binutils), GoogleTest's
    # sources, and Wine with its 32-bit half to run it all.
    g++-mingw-w64-i686 g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
    libz-mingw-w64-dev
    googletest
    wine wine32:i386
    # Wine's own fonts (Marlett draws the window captions' buttons); only recommended.
    fonts-wine
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

# Libraries Debian packages for Linux but not for MinGW: the Windows build compiles them
# from Debian's source packages, unpacked here (cmake/WindowsLibraries.cmake builds
# them). One line per library; the Debian source package's name is the key.
source_packages=(libpng1.6 libjpeg-turbo freetype harfbuzz)
source_cache=${ZEMBRIK_DEB_SOURCES:-/var/cache/zembrik/deb-sources}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_sources=()
for p in "${source_packages[@]}"; do
    compgen -G "$source_cache/$p-*/" >/dev/null || missing_sources+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_sources[@]} -eq 0 ]; then
    exit 0
fi
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package: the architecture must be known before the update.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
# Source packages come from the archives the machine already installs from: each of its
# "deb" entries again as "deb-src" (deb822 stanzas and one-line entries alike).
src_list=/etc/apt/sources.list.d/zembrik-deb-src.sources
deb_src_entries() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             $0 ~ /(^|\n)Types:([^\n]*[ \t])?deb([ \t]|\n|$)/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)$/\1/p' "$list" | while read -r line; do
            local options="" rest=$line
            if [[ $line == \[* ]]; then
                options=${line%%]*}; options=${options#[}; rest=${line#*] }
            fi
            read -r uri suite components <<<"$rest"
            printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$components"
            [[ $options == *signed-by=* ]] &&
                printf 'Signed-By: %s\n' "$(sed 's/.*signed-by=\([^ ]*\).*/\1/' <<<"$options")"
            printf '\n'
        done
    done
}
if [ ${#missing_sources[@]} -gt 0 ] && [ ! -f "$src_list" ]; then
    entries=$(deb_src_entries)
    if [ -z "$entries" ]; then
        echo "install-deps: no Debian archive found in /etc/apt to take source packages from" >&2
        exit 1
    fi
    printf '%s\n' "$entries" | "${as_root[@]}" tee "$src_list" >/dev/null
fi
"${as_root[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_sources[@]} -gt 0 ]; then
    "${as_root[@]}" mkdir -p "$source_cache"
    # Unpacked with Debian's patches applied (dpkg-source, from dpkg-dev above). The
    # newest version first; a mirror may index a security update's source that it does
    # not hold, so an older one of the same release is taken then.
    for p in "${missing_sources[@]}"; do
        fetched=false
        for v in $(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -rV); do
            if (cd "$source_cache" && "${as_root[@]}" apt-get source -q "$p=$v"); then
                fetched=true
                break
            fi
        done
        $fetched || { echo "install-deps: no source package $p could be fetched" >&2; exit 1; }
    done
fi
