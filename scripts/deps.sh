# Sourced by the project's scripts: installs the Debian packages a step needs
# when they are missing (as root, with apt-get), or says what to install.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! apt-get install -y -q "${missing[@]}" >/tmp/nuvmath-apt.log 2>&1; then
      apt-get update -q >>/tmp/nuvmath-apt.log 2>&1
      apt-get install -y -q "${missing[@]}" >>/tmp/nuvmath-apt.log 2>&1 || {
        echo "apt-get could not install: ${missing[*]} (see /tmp/nuvmath-apt.log)" >&2
        return 1
      }
    fi
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them first, for example: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

BUILD_PACKAGES=(cmake make g++ pkg-config binutils libgsl-dev)
TEST_PACKAGES=(libgtest-dev man-db)
# The other stages of the test command: clang for the clang build and the
# fuzz build (its runtimes come from ensure_clang_runtime), Valgrind for the
# memcheck run, python3 for memcheck's reading of CTest's test list.
CHECK_PACKAGES=(clang valgrind python3)

# The python stage: Debian's interpreter with numpy, pybind11 and a build
# backend to build the package, venv and pip to install it, pytest and
# hypothesis to test it.
PYTHON_PACKAGES=(python3-dev python3-numpy pybind11-dev python3-pybind11 python3-setuptools python3-wheel
                 python3-build python3-venv python3-pip python3-pytest python3-hypothesis)
# The Dask example and its tests (examples/bootstrap_superpose.py): the
# distributed engine, the progress bar, the histograms.
PYTHON_PACKAGES+=(python3-distributed python3-tqdm python3-matplotlib)

# The compiler-rt package (sanitizer and libFuzzer runtimes) of the clang that
# is installed: libclang-rt-<major>-dev, or, on releases that ship the
# runtimes with clang's headers, libclang-common-<major>-dev.
clang_runtime_package() {
  local major
  major=$(clang -dumpversion 2>/dev/null) || { echo "clang is not installed" >&2; return 1; }
  major=${major%%.*}
  if apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1 ||
     dpkg-query -W "libclang-rt-$major-dev" >/dev/null 2>&1; then
    echo "libclang-rt-$major-dev"
  else
    echo "libclang-common-$major-dev"
  fi
}

ensure_clang_runtime() {
  ensure_packages clang
  local pkg
  pkg=$(clang_runtime_package)
  ensure_packages "$pkg"
}
