#!/usr/bin/env bash
# Starts Quillane in its data folder data/ (prepared by ./run.sh), with the
# simulated detector when no detector is attached. ./run.sh and the menu entry
# both start it this way.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/data"
if [ -z "${QUILLANE_DETECTOR:-}" ] && ! ls /dev/hidraw* >/dev/null 2>&1; then
  export QUILLANE_DETECTOR=simulated
  echo "No detector attached: using the simulated detector."
fi
exec "$root/build/app/quillane" "$@"
