#!/usr/bin/env bash
# Takes docs/screenshot.png: starts the built program on a virtual X display (xvfb-run),
# waits for its window, grabs the window with ImageMagick's import and stops the program.
# Build first (bash scripts/run.sh or scripts/test.sh). Needs xvfb, x11-utils and
# imagemagick, which it installs when run as root.
#
#   bash scripts/screenshot.sh [PROGRAM] [OUTPUT]
set -euo pipefail

# Runs inside xvfb-run (this script calls itself with --grab): start the program, find its
# top-level window by title, grab it.
if [ "${1:-}" = --grab ]; then
    program=$2 output=$3 title=$4
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    HOME=$home XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb "$program" &
    pid=$! id=""
    for ((i = 0; i < 200; i++)); do
        id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$title\":" 'index($0, t) {print $1; exit}')
        [ -n "$id" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "screenshot.sh: the program ended early" >&2; exit 1; }
        sleep 0.1
    done
    [ -n "$id" ] || { echo "screenshot.sh: no window titled '$title'" >&2; kill "$pid"; exit 1; }
    sleep 1 # let the window paint itself completely
    import -window "$id" "$output"
    kill "$pid"
    wait "$pid" || true
    exit 0
fi

cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/NQ-42_diag_tool}")
output=$(realpath -m "${2:-docs/screenshot.png}")
title="NQ-42 Diagnostic tool"

[ -x "$program" ] || { echo "screenshot.sh: $program not built" >&2; exit 1; }
missing=()
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
command -v xwininfo >/dev/null || missing+=(x11-utils)
command -v import >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "screenshot.sh: please install ${missing[*]} (apt-get install ${missing[*]})" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
mkdir -p "$(dirname "$output")"

xvfb-run -a -s "-screen 0 1024x900x24 -nolisten tcp" bash "$(pwd)/scripts/screenshot.sh" --grab "$program" "$output" "$title"
echo "screenshot.sh: wrote $output ($(identify -format '%wx%h' "$output"))"
