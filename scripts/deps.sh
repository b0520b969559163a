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
# The robustness stages of the test command: clang with its sanitizer and
# libFuzzer runtimes for the fuzz build, Valgrind for the memcheck run.
CHECK_PACKAGES=(clang libclang-rt-14-dev valgrind)
