#!/usr/bin/env bash
# The distributions' pdf, cdf and idf functions, as the header reader lists
# them from nuvmath.h, are the registry that the hand-kept lists covering
# every distribution must follow: the bit-hash battery, the invariants (which
# the fuzz target also runs), the robustness sweep and the accuracy cases.
# A distribution added to the header and left out of one of them fails here,
# naming the list.
set -euo pipefail
root=$1
lists=(tests/bithash/bithash.cpp tests/invariants/invariants.cpp
       tests/robustness/distributions_sweep_test.cpp scripts/accuracy_lib/accuracy_cases.py)
names=$(bash "$root/scripts/header-api" --names "$root/include/nuvmath.h" | grep -E '^(pdf|cdf|idf)[A-Z]')
[ -n "$names" ] || { echo "no pdf/cdf/idf names read from nuvmath.h"; exit 1; }
fail=0
for list in "${lists[@]}"; do
  for name in $names; do
    grep -qw "$name" "$root/$list" || { echo "$list does not cover $name"; fail=1; }
  done
done
[ $fail -eq 0 ] && echo "$(echo "$names" | wc -l) distribution functions in all ${#lists[@]} lists"
exit $fail
