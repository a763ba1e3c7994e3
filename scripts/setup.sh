#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, test and run NQ-42_diag_tool.
# Runs as root (or through sudo); as another user it only says what it would need.
set -euo pipefail

PACKAGES=(
    # tool chain
    g++ cmake ninja-build git pkg-config
    # Qt 6: widgets, serial port, test library, moc, platform plugins (xcb, offscreen)
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-qpa-plugins libqt6serialport6
    # fonts for the window's texts (also under the offscreen platform)
    fontconfig fonts-dejavu-core
    # a virtual display for the end-to-end test of the program's window (X client and XTest
    # libraries for the test itself), for screenshots and for running without a desktop
    xvfb xauth libx11-dev libxtst-dev
    # firmware programmer that the program runs
    avrdude
    # fuzz test (libFuzzer) and benchmarks
    clang libclang-rt-14-dev libbenchmark-dev
    # compiles the Windows resource script in a test
    binutils-mingw-w64-x86-64
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup.sh: all ${#PACKAGES[@]} packages are installed."
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: not running as root, skipping apt-get." >&2
    echo "setup.sh: run as root (sudo bash scripts/setup.sh) to install: ${missing[*]}" >&2
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${PACKAGES[@]}"
