#!/usr/bin/env bash
# Prepares Quillane's data folder from the build's template: the first time a
# copy of the template, and every time its owner's alone (the folder and its
# folders 0700, its files 0600), since it holds the clinic's health records;
# a data folder prepared more open by an older version is made private too.
# Usage: tools/prepare-data.sh [TEMPLATE [DATA]]  (build/data and data/ of the checkout)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
template="${1:-$root/build/data}"
data="${2:-$root/data}"
if [ ! -d "$data" ]; then
  (umask 077 && cp -r "$template" "$data")
  echo "Prepared the data folder $data"
fi
chmod -R go-rwx "$data"
