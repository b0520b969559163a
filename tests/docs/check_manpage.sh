#!/usr/bin/env bash
# The installed manual page must be the one generated from the current header,
# and it must render without warnings.
set -euo pipefail
src=$1
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
bash "$src/scripts/gen-manpage" "$src/include/nuvmath.h" "$src/include/nuvmath_ext.h" > "$fresh"
if ! diff -q "$fresh" "$src/docs/nuvmath.3" >/dev/null; then
  echo "docs/nuvmath.3 is out of date: run scripts/gen-manpage > docs/nuvmath.3"
  diff "$fresh" "$src/docs/nuvmath.3" | head -n 20
  exit 1
fi
warnings=$(MANWIDTH=80 man --warnings -l "$src/docs/nuvmath.3" 2>&1 >/dev/null || true)
if [ -n "$warnings" ]; then
  echo "man reports: $warnings"
  exit 1
fi
lines=$(MANWIDTH=80 man -l "$src/docs/nuvmath.3" 2>/dev/null | grep -c .)
[ "$lines" -gt 100 ] || { echo "rendered page too short ($lines lines)"; exit 1; }
echo "manual page up to date, renders $lines lines"
