#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, prepares the data folder data/ and starts Quillane in it.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
if [ ! -d data ]; then
  cp -r build/data data
  echo "Prepared the data folder $(pwd)/data"
fi
cd data
if [ -z "${QUILLANE_DETECTOR:-}" ] && ! ls /dev/hidraw* >/dev/null 2>&1; then
  export QUILLANE_DETECTOR=simulated
  echo "No detector attached: using the simulated detector."
fi
exec ../build/app/quillane "$@"
