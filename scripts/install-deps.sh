#!/usr/bin/env bash
# Installs every package the project needs on a fresh Debian 12 machine.
# Runs as root, or through sudo when started by another user.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format-14
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev libpixman-1-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    qt6-base-dev libgl-dev libxcb1-dev
    xvfb xdotool imagemagick x11-utils fonts-dejavu-core
    openbox x11-xserver-utils python3
    libcli11-dev libstb-dev
    help2man lintian desktop-file-utils dpkg-dev fakeroot file
    # The 32-bit Windows program: MinGW-w64 (windres from binutils), GoogleTest's
    # sources, and Wine with its 32-bit half to run it all.
    g++-mingw-w64-i686 g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
    googletest
    wine wine32:i386
    # Wine's own fonts (Marlett draws the window captions' buttons); only recommended.
    fonts-wine
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package: the architecture must be known before the update.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
