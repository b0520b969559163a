#!/usr/bin/env bash
# docs/python.md maps every exported C function to its Python form (or says
# why there is none): every name of include/nuvmath.exports must have its row
# there, and every row must name an exported function.
set -euo pipefail
src=$1
exported=$(sed 's#/\*.*\*/##' "$src/include/nuvmath.exports" | grep -oE '^[[:space:]]+[A-Za-z_][A-Za-z_0-9]*;' | tr -d ' \t;' | sort -u)
rows=$(grep -oE '^\| `[A-Za-z_][A-Za-z_0-9]*` \|' "$src/docs/python.md" | sed -E 's/^\| `([^`]*)` \|/\1/' | sort)
dups=$(uniq -d <<<"$rows")
missing=$(comm -23 <(echo "$exported") <(echo "$rows" | sort -u))
extra=$(comm -13 <(echo "$exported") <(echo "$rows" | sort -u))
status=0
if [ -n "$missing" ]; then
  echo "exported but without a row in docs/python.md (add its Python form or the reason there is none):"
  echo "$missing" | sed 's/^/  /'
  status=1
fi
if [ -n "$extra" ]; then
  echo "rows of docs/python.md naming no exported function:"
  echo "$extra" | sed 's/^/  /'
  status=1
fi
if [ -n "$dups" ]; then
  echo "names with more than one row in docs/python.md:"
  echo "$dups" | sed 's/^/  /'
  status=1
fi
[ "$status" -eq 0 ] && echo "docs/python.md has a row for each of the $(wc -l <<<"$exported") exported functions"
exit "$status"
