#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any is missing, and the font alias of the PDF reports when it is missing
# or out of date. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev qt6-svg-dev
  libgl-dev libegl-dev libxkbcommon-dev
  libsqlcipher-dev sqlcipher libssl-dev libhidapi-dev libminizip-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev
  python3 fonts-ipafont-gothic xvfb xauth openbox poppler-utils poppler-data qpdf
  # Qt's own dialogs in Japanese; printing through CUPS with the page header and footer laid over by qpdf.
  qt6-translations-l10n libcups2-dev libqpdf-dev fontconfig desktop-file-utils
  # The printing tests start a print server of their own with a PDF printer's queue.
  cups-daemon cups-client printer-driver-cups-pdf
  # The Japanese font lacks a few Han characters of the interface texts ("性别"); this one has them.
  fonts-wqy-microhei
  # Two of the unzippers the report archive's Japanese names are tested with.
  unzip libarchive-tools
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The PDF reports name their font MS-Gothic without embedding it: a fontconfig
# alias lets the PDF viewers here draw it with the Japanese Gothic font above.
# Family substitutions are numbered 30 to 39 in the system's conf.d.
alias_source="$(dirname "$0")/fontconfig/30-quillane-ms-gothic.conf"
alias_target=/etc/fonts/conf.d/30-quillane-ms-gothic.conf
if ! cmp -s "$alias_source" "$alias_target"; then
  echo "Installing the font alias $alias_target"
  $sudo install -D -m 0644 "$alias_source" "$alias_target"
fi
