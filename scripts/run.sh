#!/usr/bin/env bash
# Installs the packages (when run as root), builds a Release build into build-release/ and starts
# NQ-42_diag_tool. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$(nproc)" --target nq42_diag_tool

program=build-release/NQ-42_diag_tool
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: built $program, but there is no display to show its window on" >&2
    echo "run.sh: start it from a desktop session, or on a virtual one: xvfb-run -a $program" >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    # Started through sudo: run the program as the user who asked, with their home
    # (Documents folder for the status log), their groups (dialout) and their display.
    env_args=(DISPLAY="${DISPLAY:-}")
    [ -n "${XAUTHORITY:-}" ] && env_args+=(XAUTHORITY="$XAUTHORITY")
    [ -n "${QT_QPA_PLATFORM:-}" ] && env_args+=(QT_QPA_PLATFORM="$QT_QPA_PLATFORM")
    exec runuser -u "$SUDO_USER" -- env "${env_args[@]}" "$program" "$@"
fi
exec "$program" "$@"
