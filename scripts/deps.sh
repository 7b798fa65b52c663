#!/usr/bin/env bash
# Installs the Debian packages that the builds, the tests, `make run` and `make bench` need, once:
# a package that is already there is not touched, and nothing runs when all of them are present.
# With package names as arguments, installs those instead (make bench: the comparison's python
# library, which nothing else needs). The 32-bit Wine comes from Debian's i386 architecture,
# which is added (once) when a package of it is missing.
set -euo pipefail

packages=(
    cmake make g++ clang clang-format
    libclang-rt-14-dev
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine32:i386 wine64 xvfb xauth xdotool imagemagick
    googletest libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic fonts-liberation python3-fonttools
    libical-dev pkg-config python3-icalendar
    libfaketime:i386 gcc-multilib
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
