#!/usr/bin/env bash
# Runs the examples of the README and of every manual page as written, each set in an empty
# folder of its own, with the velox given (an installed one, or the build tree's):
#   tools/run_examples.sh VELOX README.md [PYTHONPATH]
# The README's command lines (the indented lines that start with "velox "), its Python
# example (with PYTHONPATH, the folder of the module), and the EXAMPLES of `velox --help`
# and of each `velox COMMAND --help`. A page's examples start from what `velox init
# --examples` puts in an empty folder unless their first line is an init of its own. Every
# line must end with status 0; the programs they pipe into (lp, display) are stand-ins that
# take the bytes. Prints each line that fails and exits 1; exits 0 when all ran.
set -uo pipefail
velox=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readme=$2
pythonpath=${3:+$(cd "$3" && pwd)}

work=$(mktemp -d /tmp/velox-examples-XXXXXX)
trap 'rm -rf "$work"' EXIT
# `velox` on the path is the one under test; the printer and the viewer take what they get.
mkdir "$work/bin"
ln -s "$velox" "$work/bin/velox"
for stand_in in lp display; do
  printf '#!/bin/sh\ncat >/dev/null\n' >"$work/bin/$stand_in"
  chmod +x "$work/bin/$stand_in"
done
export PATH=$work/bin:$PATH
unset VELOX_UNITS VELOX_GAS_DATABASE VELOX_PRINTER

failures=0 ran=0
# run_set NAME < LINES: the lines one after another in a new empty folder.
run_set() {
  local name=$1 dir first=1 line
  dir=$work/$name
  mkdir "$dir"
  while IFS= read -r line; do
    [[ -z $line ]] && continue
    if ((first)); then
      first=0
      if [[ $line != *"velox init"* ]]; then
        (cd "$dir" && velox init --examples >/dev/null 2>&1)
      fi
    fi
    ran=$((ran + 1))
    if ! (cd "$dir" && bash -o pipefail -c "$line") >"$work/out" 2>&1 </dev/null; then
      echo "FAILED ($name): $line" >&2
      tail -3 "$work/out" >&2
      failures=$((failures + 1))
    fi
  done
}

# The README's command lines, their comments left off.
run_set readme < <(grep -E '^    velox ' "$readme" | sed -E 's/^    //; s/[[:space:]]{2,}#.*$//')

# The EXAMPLES of each manual page: the indented lines after the heading, continued lines
# joined.
examples_of() {
  velox "$@" --help | awk '/^EXAMPLES$/ {on = 1; next} /^[A-Z]/ {on = 0} on' |
    sed -E 's/^ +//' | sed -e ':a' -e '/\\$/N; s/\\\n */ /; ta'
}
run_set man-velox < <(examples_of)
for cmd in init design performance test report plot sweep export import state; do
  run_set "man-$cmd" < <(examples_of "$cmd")
done

# The README's Python example.
if [[ -n $pythonpath ]]; then
  awk '/^```python$/ {on = 1; next} /^```$/ {on = 0} on' "$readme" >"$work/example.py"
  mkdir "$work/python" && (cd "$work/python" && velox init --examples >/dev/null 2>&1)
  ran=$((ran + 1))
  if ! (cd "$work/python" && MPLBACKEND=Agg PYTHONPATH=$pythonpath /usr/bin/python3 "$work/example.py") \
    >"$work/out" 2>&1; then
    echo "FAILED (readme): the Python example" >&2
    tail -5 "$work/out" >&2
    failures=$((failures + 1))
  fi
fi

if ((ran < 20)); then
  echo "FAILED: only $ran examples found" >&2
  exit 1
fi
if ((failures > 0)); then
  echo "$failures of $ran examples failed" >&2
  exit 1
fi
echo "all $ran examples ran"
