#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a C host
# twice: once with pkg-config's flags, once through find_package(nuvmath).
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null

# The installed manual page renders.
page="$work/prefix/share/man/man3/nuvmath.3"
[ -f "$page" ] || { echo "nuvmath(3) was not installed"; exit 1; }
MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'MatAlloc' || { echo "nuvmath(3) does not render"; exit 1; }
MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'nuvmath_mt_fill_int32' || { echo "nuvmath(3) lacks the extension interface"; exit 1; }

# pkg-config: nothing beyond what the package gives.
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
cc -std=c11 -Wall -Werror "$src/host.c" -o "$work/host_pc" $(pkg-config --cflags --libs nuvmath)
LD_LIBRARY_PATH="$work/prefix/lib" "$work/host_pc"
# Both headers are installed and declared, and the extension host builds alike.
[ "$(pkg-config --variable=headers nuvmath)" = "nuvmath.h nuvmath_ext.h" ] || { echo "pkg-config headers: '$(pkg-config --variable=headers nuvmath)'"; exit 1; }
for h in nuvmath.h nuvmath_ext.h; do
  [ -f "$work/prefix/include/$h" ] || { echo "$h was not installed"; exit 1; }
done
cc -std=c11 -Wall -Werror "$src/ext_host.c" -o "$work/ext_host_pc" $(pkg-config --cflags --libs nuvmath)
LD_LIBRARY_PATH="$work/prefix/lib" "$work/ext_host_pc"

# CMake package: the host gets its run path from the imported target.
cmake -S "$src" -B "$work/cmake_host" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake_host" >/dev/null
env -u LD_LIBRARY_PATH "$work/cmake_host/consumer_host"
env -u LD_LIBRARY_PATH "$work/cmake_host/consumer_ext_host"
