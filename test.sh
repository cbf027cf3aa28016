#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
cd build
ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@"
