#!/usr/bin/env bash
# Installs the packages (when run as root), builds into build/ and runs the whole test suite.
# Exits non-zero when the build or any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j"$(nproc)"
# Tests use the offscreen Qt platform; the end-to-end window test starts its own Xvfb.
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
