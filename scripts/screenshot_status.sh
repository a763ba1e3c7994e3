#!/usr/bin/env bash
# Takes docs/screenshot-status.png: the Status tab with live values. Starts a virtual X
# display (xvfb-run), a simulated converter on a pseudo-terminal (nq42_converter_sim --demo)
# and the program connected to it (nq42_program_on_port), waits for a few refreshes, grabs
# the window with ImageMagick's import and stops everything.
# Build first (cmake --build build); needs xvfb, x11-utils and imagemagick.
#
#   bash scripts/screenshot_status.sh [BUILD_DIR] [OUTPUT]
set -euo pipefail

if [ "${1:-}" = --grab ]; then
    build=$2 output=$3 title=$4
    work=$(mktemp -d)
    pids=()
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"' EXIT
    "$build/tests/tools/nq42_converter_sim" --demo >"$work/sim" &
    pids+=($!)
    for ((i = 0; i < 100; i++)); do [ -s "$work/sim" ] && break; sleep 0.1; done
    pty=$(head -n1 "$work/sim")
    HOME=$work XDG_CONFIG_HOME=$work/.config XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb \
        "$build/nq42_program_on_port" "$pty" >"$work/program" &
    pids+=($!)
    id=""
    for ((i = 0; i < 200; i++)); do
        id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$title\":" 'index($0, t) {print $1; exit}')
        [ -n "$id" ] && grep -q connected "$work/program" && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "screenshot_status.sh: no window titled '$title'" >&2; exit 1; }
    sleep 18 # the settings read 5.5 s after the connect, its 26 ticks, and several refreshes
    import -window "$id" "$output"
    exit 0
fi

cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
output=$(realpath -m "${2:-docs/screenshot-status.png}")
[ -x "$build/nq42_program_on_port" ] && [ -x "$build/tests/tools/nq42_converter_sim" ] ||
    { echo "screenshot_status.sh: build the tools first (cmake --build $build)" >&2; exit 1; }
for tool in xvfb-run xwininfo import; do
    command -v "$tool" >/dev/null || { echo "screenshot_status.sh: $tool is missing (apt-get install xvfb x11-utils imagemagick)" >&2; exit 1; }
done
mkdir -p "$(dirname "$output")"
xvfb-run -a -s "-screen 0 1024x900x24 -nolisten tcp" \
    bash "$(pwd)/scripts/screenshot_status.sh" --grab "$build" "$output" "NQ-42 Diagnostic tool"
echo "screenshot_status.sh: wrote $output ($(identify -format '%wx%h' "$output"))"
