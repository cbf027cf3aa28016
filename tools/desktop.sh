#!/usr/bin/env bash
# Installs desktop entries for the logged-in user: Quillane in the menu, started
# in its data folder as ./run.sh starts it (tools/start.sh), and Corvelle for PDF
# files ("Open with", or a drop onto its launcher), which then shows its message
# in a box. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
share="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$share/applications"
icons="$share/icons/hicolor/256x256/apps"

# Replacements are quoted throughout, so that "&" and "\" in a path stay as they are.
bs='\'

# A value of a desktop entry's string key: backslashes doubled.
string_value() {
  printf '%s' "${1//"$bs"/"$bs$bs"}"
}

# A program path on an Exec line: quoted when it holds a reserved character,
# with ", `, $ and \ escaped inside the quotes; % doubled; then as a string value.
exec_value() {
  local path="$1" c
  if [[ "$path" =~ [[:space:]\"\'\\\>\<~\|\&\;\$\*\?#\(\)\`] ]]; then
    for c in "$bs" '"' '`' '$'; do
      path="${path//"$c"/"$bs$c"}"
    done
    path="\"$path\""
  fi
  string_value "${path//%/%%}"
}

fill() {
  local template="$1" target="$2" line quillane corvelle data
  quillane="$(exec_value "$root/tools/start.sh")"
  corvelle="$(exec_value "$root/build/fonttool/corvelle")"
  data="$(string_value "$root/data")"
  while IFS= read -r line || [ -n "$line" ]; do
    line="${line//@QUILLANE@/"$quillane"}"
    line="${line//@CORVELLE@/"$corvelle"}"
    line="${line//@DATA@/"$data"}"
    printf '%s\n' "$line"
  done <"$template" >"$target.tmp"
  mv "$target.tmp" "$target"
}

mkdir -p "$apps" "$icons"
fill "$root/tools/desktop/quillane.desktop.in" "$apps/quillane.desktop"
fill "$root/tools/desktop/corvelle.desktop.in" "$apps/corvelle.desktop"
install -m 0644 "$root/app/res/art/icon/106.png" "$icons/quillane.png"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$apps" || true
fi
echo "Installed the desktop entries of Quillane and Corvelle in $apps"
