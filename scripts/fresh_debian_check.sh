#!/usr/bin/env bash
# Runs a command of this repository on a fresh, minimal Debian 12 (bookworm) root, to prove
# that scripts/setup.sh installs everything the build, the tests and the program need.
# Needs root and debootstrap (apt-get install debootstrap).
#
#   bash scripts/fresh_debian_check.sh                       # bash scripts/test.sh in the fresh root
#   bash scripts/fresh_debian_check.sh bash scripts/setup.sh # any other command
#
# FRESH_ROOT (default /tmp/fresh) is made once with debootstrap and kept for later runs;
# remove it to start again from nothing. The repository's committed HEAD is cloned afresh
# into FRESH_ROOT/root/nq42 at each run.
set -euo pipefail

ROOT=${FRESH_ROOT:-/tmp/fresh}
MIRROR=${FRESH_MIRROR:-http://deb.debian.org/debian}
REPO=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then set -- bash scripts/test.sh; fi

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh_debian_check.sh: must run as root (debootstrap, chroot, mount)" >&2
    exit 1
fi

if [ ! -e "$ROOT/etc/debian_version" ]; then
    debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR"
    cat > "$ROOT/etc/apt/sources.list" <<SOURCES
deb $MIRROR bookworm main
deb $MIRROR bookworm-updates main
deb ${MIRROR%/debian}/debian-security bookworm-security main
SOURCES
fi

mounted=()
cleanup() {
    for ((i=${#mounted[@]}-1; i>=0; i--)); do
        umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
    done
}
trap cleanup EXIT
mount_in() { # type-or-bind source target
    mkdir -p "$3"
    if [ "$1" = bind ]; then mount --bind "$2" "$3"; else mount -t "$1" "$2" "$3"; fi
    mounted+=("$3")
}
mount_in proc proc "$ROOT/proc"
mount_in sysfs sysfs "$ROOT/sys"
mount_in bind /dev "$ROOT/dev"
mount_in devpts devpts "$ROOT/dev/pts"
cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true

rm -rf "$ROOT/root/nq42"
git clone -q "$REPO" "$ROOT/root/nq42"
echo "fresh_debian_check.sh: running '$*' in $ROOT/root/nq42 at $(git -C "$REPO" rev-parse --short HEAD)"
chroot "$ROOT" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c 'cd /root/nq42 && "$@"' bash "$@"
