#!/usr/bin/env bash
# Checks the shared object a host loads: its NEEDED entries, SONAME and run
# path, that every undefined symbol is supplied by libc, libm or GSL, and that
# the exported functions are exactly those of the export list (the linker's
# version script) and of the headers, each at its version node.
# Usage: check_shared_object.sh libnuvmath.so nuvmath.exports NODE[,NODE...]=header...
#   e.g. NUVMATH_1=include/nuvmath.h NUVMATH_EXT_1,NUVMATH_EXT_2=include/nuvmath_ext.h
# A released node is frozen: where a file <NODE>.released sits beside this
# script, the node lists exactly the names in it, so that no released name is
# ever moved, renamed or dropped, and no new one joins it.
set -u
so=$1 list=$2
shift 2
fail=0
err() { echo "FAIL: $*"; fail=1; }

dyn=$(readelf -d "$so")
needed=$(echo "$dyn" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
[ "$needed" = "libc.so.6 " ] || err "NEEDED entries are '$needed', expected only libc.so.6"
echo "$dyn" | grep -q '(RUNPATH).*\[\$ORIGIN/../lib\]' || err "no RUNPATH \$ORIGIN/../lib"
echo "$dyn" | grep -q '(RPATH)' && err "DT_RPATH present; expected DT_RUNPATH only"
echo "$dyn" | grep -q '(SONAME).*\[libnuvmath.so\]' || err "SONAME is not libnuvmath.so"

# Undefined (non-weak) dynamic symbols must all be defined by the libraries
# the host links: libc, libm, libgsl, libgslcblas.
providers=()
for lib in libc.so.6 libm.so.6 libgsl.so libgslcblas.so; do
  p=$(ldconfig -p | awk -v l="$lib" '$1 ~ "^"l {print $NF; exit}')
  [ -z "$p" ] && p=$(ls /usr/lib/x86_64-linux-gnu/$lib* /lib/x86_64-linux-gnu/$lib* 2>/dev/null | head -n 1)
  [ -n "$p" ] && providers+=("$p")
done
defined=$(for p in "${providers[@]}"; do nm -D --defined-only "$p" | awk '{print $NF}' | sed 's/@.*//'; done | sort -u)
undef=$(nm -D --undefined-only "$so" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u)
missing=$(comm -23 <(echo "$undef") <(echo "$defined"))
[ -z "$missing" ] || err "undefined symbols no host library supplies: $(echo $missing)"

# Exports: the defined dynamic functions of the shared object, as name@node.
exported=$(nm -D --defined-only --with-symbol-versions "$so" | awk '$2 ~ /^[TtWiV]$/ {print $3}' | sed 's/@@*/@/' | sort -u)
unversioned=$(echo "$exported" | grep -v '@' || true)
[ -z "$unversioned" ] || err "exported without a version node: $(echo $unversioned)"

# The version script's names as name@node: a node opens with "NAME {", its
# names are the "name;" lines of its global part, and "local:" ends them.
listed_all=$(sed 's|/\*.*\*/||g' "$list" | awk '
  /^[A-Za-z_][A-Za-z0-9_]*[ \t]*\{/ { node = $1; sub(/\{.*/, "", node); global = 0; next }
  /^[ \t]*global:/ { global = 1; next }
  /^[ \t]*local:/ { global = 0; next }
  /^[ \t]*\}/ { node = ""; next }
  node != "" && global && /^[ \t]*[A-Za-z_][A-Za-z0-9_]*;[ \t]*$/ { n = $1; sub(/;/, "", n); print n "@" node }')
dups=$(echo "$listed_all" | sed 's/@.*//' | sort | uniq -d)
[ -z "$dups" ] || err "names listed twice: $(echo $dups)"
listed=$(echo "$listed_all" | sort -u)
d1=$(comm -3 <(echo "$exported") <(echo "$listed"))
[ -z "$d1" ] || err "shared object exports and export list differ (left: exported only, right: listed only):
$d1"

# Each header declares exactly the names of its nodes (one header may carry
# several: a released node and the ones added after it).
# The declarations as scripts/header-api reads them (as the manual page does).
header_api="$(dirname "$0")/../../scripts/header-api"
for pair in "$@"; do
  nodes=${pair%%=*} header=${pair#*=}
  declared=$(bash "$header_api" --names "$header" | sort -u)
  in_nodes=$(echo "$listed" | awk -F@ -v nodes=",$nodes," 'index(nodes, "," $2 ",") {print $1}' | sort -u)
  d2=$(comm -3 <(echo "$declared") <(echo "$in_nodes"))
  [ -z "$d2" ] || err "$header and the export list's $nodes differ (left: declared only, right: listed only):
$d2"
done
for frozen in "$(dirname "$0")"/*.released; do
  [ -e "$frozen" ] || continue
  node=$(basename "$frozen" .released)
  d3=$(comm -3 <(sort -u "$frozen") <(echo "$listed" | sed -n "s/@$node\$//p" | sort -u))
  [ -z "$d3" ] || err "released node $node changed (left: released only, right: listed there now):
$d3"
done
ext_names=$(echo "$listed" | grep -v '@NUVMATH_1$' | grep -v '^nuvmath_' || true)
[ -z "$ext_names" ] || err "extension names without the nuvmath_ prefix: $(echo $ext_names)"

n=$(echo "$listed" | grep -c .)
if [ $fail -eq 0 ]; then echo "shared object OK: $n exported functions, NEEDED libc.so.6 only"; fi
exit $fail
