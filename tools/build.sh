#!/usr/bin/env bash
# Configures and builds into build/ (Ninja). WERROR=ON when the environment says so.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR="${WERROR:-OFF}" >/dev/null
cmake --build build -j "$(nproc)"
