#!/usr/bin/env bash
# The Debian packages VELOX needs, in one place, and the check that the Makefile and CI run
# before they build. Run as root, it installs what is missing with apt-get; otherwise it
# prints the one command that would and fails.
#
# Usage: tools/packages.sh [--list] GROUP...
#   main  building, running and testing: `make run`, `make test`, `make test-asan`, `make bench`
#   fuzz  the fuzz targets with clang's libFuzzer: `make fuzz`
#   deb   the Debian package and its check with lintian: `make deb`, `make deb-check`
# --list prints the packages of the groups, one per line, and checks nothing.
set -euo pipefail

packages_of() {
  case "$1" in
    # ncurses-base holds the terminfo entries of the common terminals the key tests read;
    # console-setup-linux the 8 x 8 font of the saved plot pictures; CLI11 and nlohmann-json
    # the command line's argument parsing and JSON; cairo, FreeType and fonts-dejavu-core
    # (DejaVu Sans Mono) the PDF reports and the plot drawn as vectors; poppler-utils, qpdf
    # and python3 the tests that read those files back; python3-jsonschema checks the JSON
    # outputs of the command tests against their schema; pybind11 and python3-dev the Python
    # module, NumPy its sweep arrays and pytest its tests. (The module's state tests also
    # check the ideal-gas limit against python3-fluids where it is installed; it is not
    # installed here: it brings SciPy, pandas, SymPy and IPython, minutes of a fresh CI run.)
    main) echo cmake g++ make pkg-config libncurses-dev ncurses-base libpng-dev zlib1g-dev \
      console-setup-linux libcli11-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev \
      libvterm-dev tmux libcairo2-dev libfreetype-dev fonts-dejavu-core poppler-utils qpdf \
      python3 python3-jsonschema python3-dev pybind11-dev python3-numpy python3-pytest ;;
    fuzz) echo clang libclang-rt-dev ;;
    deb) echo dpkg-dev file lintian ;;
    *)
      echo "tools/packages.sh: unknown group '$1' (main, fuzz, deb)" >&2
      exit 2
      ;;
  esac
}

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
[ $# -gt 0 ] || set -- main
wanted=()
for group in "$@"; do
  read -r -a pkgs <<<"$(packages_of "$group")"
  wanted+=("${pkgs[@]}")
done
if ((list)); then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "tools/packages.sh: not a Debian system; make sure these are installed: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "VELOX needs these Debian packages; install them with" >&2
  echo "    sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]} ..." >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
