#!/usr/bin/env bash
# docs/architecture.md describes the tree as it is: it names every folder of
# src/ (as `src/<folder>/`), and every such folder it names exists.
set -euo pipefail
root=$1
doc=$root/docs/architecture.md
fail=0
for dir in "$root"/src/*/; do
  name=$(basename "$dir")
  grep -qF "\`src/$name/\`" "$doc" || { echo "docs/architecture.md does not describe src/$name/"; fail=1; }
done
for name in $(grep -o '`src/[A-Za-z0-9_]*/`' "$doc" | sed 's|`src/||; s|/`||' | sort -u); do
  [ -d "$root/src/$name" ] || { echo "docs/architecture.md describes src/$name/, which does not exist"; fail=1; }
done
exit $fail
