#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, prepares the data folder data/ and starts Quillane in it.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
# The register holds health records: its folder and files are the owner's alone.
tools/prepare-data.sh
# Menu entries for Quillane and for Corvelle ("Open with" on a saved PDF report).
tools/desktop.sh
exec tools/start.sh "$@"
