#!/usr/bin/env bash
# scripts/header-api, the one reader of the public headers, must read every
# declaration and read it as the compiler does: each function is declared
# again from the types it reports, after the headers, and a C compiler must
# accept the pair (a conflicting redeclaration is an error).
# Usage: check_header_api.sh <source dir> <C compiler>
set -euo pipefail
src=$1 cc=$2
api="$src/scripts/header-api"
headers=("$src/include/nuvmath.h" "$src/include/nuvmath_ext.h")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
for h in "${headers[@]}"; do
  declared=$(grep -c -E '^[[:space:]]*NUVMATH_API[[:space:]]' "$h")
  read_=$(bash "$api" --names "$h" | grep -c .)
  if [ "$declared" != "$read_" ]; then
    echo "FAIL: $(basename "$h") has $declared declarations, header-api reads $read_"
    fail=1
  fi
done

{
  echo '#include "nuvmath_ext.h"'
  bash "$api" --signatures "${headers[@]}" | awk -F'\t' '{
    args = $3; gsub(/;/, ", ", args); if (args == "") args = "void"
    print $2 " " $1 "(" args ");"
  }'
} > "$work/redeclared.c"
if ! "$cc" -std=c11 -pedantic -Werror -fsyntax-only -I"$src/include" "$work/redeclared.c" 2> "$work/errors"; then
  echo "FAIL: a declaration as header-api reads it conflicts with the header:"
  head -n 20 "$work/errors"
  fail=1
fi
n=$(grep -c '(' "$work/redeclared.c")
[ $fail -eq 0 ] && echo "header-api reads all $n declarations as the compiler does"
exit $fail
