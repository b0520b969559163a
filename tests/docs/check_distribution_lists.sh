#!/usr/bin/env bash
# The distributions' functions, as the header reader lists them, are the
# registry that the hand-kept lists covering every distribution must follow.
# The classic pdf, cdf and idf of nuvmath.h: the bit-hash battery, the
# invariants (which the fuzz target also runs), the robustness sweep and the
# accuracy cases. The accurate forms of nuvmath_ext.h
# (nuvmath_<distribution>_pmf or _pdf, _cdf, _sf, _idf, _isf): the bit-hash
# battery, their invariants (tests/invariants/accurate.cpp), the Python bindings' table and its test table (which build the C
# name from the distribution and its density), the Python page's table and
# the accuracy report's families (scripts/accuracy_lib/accurate_cases.py,
# which build the names from the family's name).
# A distribution added to a header and left out of one of them fails here,
# naming the list.
set -euo pipefail
root=$1
fail=0

# Every name of $2... must appear as a word in the list $1.
cover() {
  local list=$1 name
  shift
  for name in "$@"; do
    grep -qw "$name" "$root/$list" || { echo "$list does not cover $name"; fail=1; }
  done
}

classic=$(bash "$root/scripts/header-api" --names "$root/include/nuvmath.h" | grep -E '^(pdf|cdf|idf)[A-Z]')
[ -n "$classic" ] || { echo "no pdf/cdf/idf names read from nuvmath.h"; exit 1; }
classic_lists=(tests/bithash/bithash.cpp tests/invariants/invariants.cpp
               tests/robustness/distributions_sweep_test.cpp scripts/accuracy_lib/accuracy_cases.py)
for list in "${classic_lists[@]}"; do
  # shellcheck disable=SC2086
  cover "$list" $classic
done

accurate=$(bash "$root/scripts/header-api" --names "$root/include/nuvmath_ext.h" |
           grep -E '^nuvmath_[a-z]+_(pmf|pdf|cdf|sf|idf|isf)$')
[ -n "$accurate" ] || { echo "no accurate distribution forms read from nuvmath_ext.h"; exit 1; }
accurate_lists=(tests/bithash/bithash.cpp docs/python.md tests/invariants/accurate.cpp)
for list in "${accurate_lists[@]}"; do
  # shellcheck disable=SC2086
  cover "$list" $accurate
done
# The Python tables name a distribution once, with its density (pmf or pdf),
# and build the names of its other four forms.
bindings=python/src/stats.cpp tests=python/tests/test_accurate_stats.py
report=scripts/accuracy_lib/accurate_cases.py
dists=$(sed -E 's/^nuvmath_([a-z]+)_[a-z]+$/\1/' <<<"$accurate" | sort -u)
for dist in $dists; do
  density=$(grep -oE "^nuvmath_${dist}_(pmf|pdf)$" <<<"$accurate" | sed 's/.*_//') || true
  for form in "${density:-pmf or pdf}" cdf sf idf isf; do
    grep -qx "nuvmath_${dist}_$form" <<<"$accurate" ||
      { echo "nuvmath_ext.h has accurate forms of $dist but not nuvmath_${dist}_$form"; fail=1; }
  done
  [ -n "$density" ] || continue
  grep -qE "DIST_ACCURATE\([a-z]+, $dist, $density," "$root/$bindings" ||
    { echo "$bindings does not bind the accurate forms of $dist (DIST_ACCURATE(..., $dist, $density, ...))"; fail=1; }
  grep -qE "\(\"$dist\", \"$dist\", \"$density\"," "$root/$tests" ||
    { echo "$tests does not test the accurate forms of $dist (a row (\"$dist\", \"$dist\", \"$density\", ...))"; fail=1; }
  grep -qE "^ *\"$dist\", \"" "$root/$report" ||
    { echo "$report has no family for the accurate forms of $dist (dist_family(\"$dist\", ...))"; fail=1; }
done

if [ $fail -eq 0 ]; then
  echo "$(wc -l <<<"$classic") classic distribution functions in all ${#classic_lists[@]} lists;" \
       "$(wc -l <<<"$accurate") accurate forms in all $((${#accurate_lists[@]} + 3)) lists"
fi
exit $fail
