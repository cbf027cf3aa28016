#!/usr/bin/env bash
# Runs the font tool over a corpus and checks every rewrite with other PDF
# tools: a file it rewrote (exit 0) must pass "qpdf --check" and give the
# same pdftotext output (text and complaints) as before; a file it refused
# must be left byte for byte as it was.
#
#   fonttool/fuzz/differential.sh CORVELLE FILE_OR_FOLDER...
#
# Folders are read one level deep. Each file is copied first, since the tool
# rewrites in place. Exits 1 when any file fails a check, 77 when qpdf or
# pdftotext is missing.
set -uo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 CORVELLE FILE_OR_FOLDER..." >&2
  exit 2
fi
tool="$1"
shift
for needed in qpdf pdftotext; do
  if ! command -v "$needed" >/dev/null 2>&1; then
    echo "$needed is not installed" >&2
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# pdftotext's complaints carry byte offsets, which a rewrite moves.
text_of() {
  pdftotext "$1" "$2.txt" 2>"$2.err"
  sed -E 's/ \([0-9]+\)//' "$2.err" >"$2.complaints"
}

files=()
for arg in "$@"; do
  if [[ -d "$arg" ]]; then
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$arg" -maxdepth 1 -type f -print0 | sort -z)
  else
    files+=("$arg")
  fi
done

failed=0 rewritten=0 refused=0
declare -A bad=()
fail() {
  echo "FAIL $1: $2"
  bad["$1"]=1
}

for f in "${files[@]}"; do
  copy="$work/input.pdf"
  cp "$f" "$copy"
  timeout 60 "$tool" "$copy" </dev/null >"$work/tool.out" 2>&1
  code=$?
  case "$code" in
    0) ;;
    16 | 17 | 18 | 2[0-7] | 3[2-5])
      refused=$((refused + 1))
      cmp -s "$f" "$copy" || fail "$f" "exit $code but the file was changed"
      continue
      ;;
    *)
      fail "$f" "exit $code: $(head -c 300 "$work/tool.out")"
      continue
      ;;
  esac
  rewritten=$((rewritten + 1))

  qpdf --check "$f" >/dev/null 2>&1
  before_status=$?
  after_check="$(qpdf --check "$copy" 2>&1)"
  after_status=$?
  # Warnings are tolerated only when the input had them too.
  if [[ $after_status -ne 0 && ! ($after_status -eq 3 && $before_status -eq 3) ]]; then
    fail "$f" "qpdf --check exit $after_status on the rewrite: $(head -c 600 <<<"$after_check")"
  fi

  text_of "$f" "$work/before"
  text_of "$copy" "$work/after"
  if ! cmp -s "$work/before.txt" "$work/after.txt"; then
    fail "$f" "pdftotext differs: $(diff "$work/before.txt" "$work/after.txt" | head -n 8)"
  fi
  if ! cmp -s "$work/before.complaints" "$work/after.complaints"; then
    fail "$f" "pdftotext complains: $(diff "$work/before.complaints" "$work/after.complaints" | head -n 8)"
  fi
done

failed=${#bad[@]}
echo "${#files[@]} files: $rewritten rewritten, $refused refused, $failed failed"
[[ $failed -eq 0 && ${#files[@]} -gt 0 ]]
