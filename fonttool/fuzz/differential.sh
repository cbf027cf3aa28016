#!/usr/bin/env bash
# Runs the font tool over a corpus and checks every rewrite with other PDF
# tools: a file it rewrote (exit 0) must pass "qpdf --check", reach the same
# objects from its trailer as qpdf reads them, give the same text per page
# and no pdftotext complaint the original did not give (compare.py beside
# this script); a file it refused must be left byte for byte as it was.
#
#   fonttool/fuzz/differential.sh CORVELLE FILE_OR_FOLDER...
#
# Folders are read one level deep. Each file is copied first, since the tool
# rewrites in place. Exits 1 when any file fails a check, 77 when qpdf,
# pdftotext or python3 is missing.
set -uo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 CORVELLE FILE_OR_FOLDER..." >&2
  exit 2
fi
tool="$1"
shift
for needed in qpdf pdftotext python3; do
  if ! command -v "$needed" >/dev/null 2>&1; then
    echo "$needed is not installed" >&2
    exit 77
  fi
done

compare="$(dirname "$0")/compare.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

files=()
for arg in "$@"; do
  if [[ -d "$arg" ]]; then
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$arg" -maxdepth 1 -type f -print0 | sort -z)
  else
    files+=("$arg")
  fi
done

# Checks one file in a folder of its own; leaves "rewritten" or "refused" in
# its outcome and any failure lines in its report.
check() {
  local f="$1" dir="$2"
  mkdir -p "$dir"
  fail() { echo "FAIL $f: $1" >>"$dir/report"; }
  local copy="$dir/input.pdf"
  cp "$f" "$copy"
  timeout 60 "$tool" "$copy" </dev/null >"$dir/tool.out" 2>&1
  local code=$?
  case "$code" in
    0) ;;
    16 | 17 | 18 | 2[0-7] | 3[2-6])
      echo refused >"$dir/outcome"
      cmp -s "$f" "$copy" || fail "exit $code but the file was changed"
      return
      ;;
    *)
      fail "exit $code: $(head -c 300 "$dir/tool.out")"
      return
      ;;
  esac
  echo rewritten >"$dir/outcome"

  local after_check
  after_check="$(qpdf --check "$copy" 2>&1)"
  local after_status=$?
  # Warnings are tolerated only when the input had them too.
  if [[ $after_status -ne 0 ]] && ! [[ $after_status -eq 3 && $(qpdf --check "$f" >/dev/null 2>&1; echo $?) -eq 3 ]]; then
    fail "qpdf --check exit $after_status on the rewrite: $(head -c 600 <<<"$after_check")"
  fi
}

# A few files at a time: each waits mostly on the other tools.
parallel=$(nproc 2>/dev/null || echo 2)
((parallel > 4)) && parallel=4
for i in "${!files[@]}"; do
  check "${files[$i]}" "$work/$i" &
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n; done
done
wait

# Each rewrite against its original, in one run of the comparison.
pairs=()
for i in "${!files[@]}"; do
  [[ "$(cat "$work/$i/outcome" 2>/dev/null)" == rewritten ]] && pairs+=("${files[$i]}" "$work/$i/input.pdf")
done
compared=""
((${#pairs[@]})) && compared="$(python3 "$compare" "${pairs[@]}")"

failed=0 rewritten=0 refused=0
for i in "${!files[@]}"; do
  outcome="$(cat "$work/$i/outcome" 2>/dev/null)"
  [[ $outcome == rewritten ]] && rewritten=$((rewritten + 1))
  [[ $outcome == refused ]] && refused=$((refused + 1))
  report="$(cat "$work/$i/report" 2>/dev/null)"
  more="$(awk -v head="FAIL ${files[$i]}: " 'index($0, "FAIL ") == 1 { on = index($0, head) == 1 } on' <<<"$compared")"
  [[ -n $report && -n $more ]] && report+=$'\n'
  report+="$more"
  if [[ -n $report ]]; then
    echo "$report"
    failed=$((failed + 1))
  fi
done

echo "${#files[@]} files: $rewritten rewritten, $refused refused, $failed failed"
[[ $failed -eq 0 && ${#files[@]} -gt 0 ]]
