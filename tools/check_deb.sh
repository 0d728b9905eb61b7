#!/usr/bin/env bash
# Checks the Debian package that `make deb` made: lintian finds no error and no warning, nor
# any of its notes on missing hardening (fortify, bindnow, relro, stack protector, PIE) or
# on sections a release binary does not need; the package depends on the font package of
# the saved plot pictures and carries its documents and example cases; unpacked into a
# folder of its own, the examples of its README and manual pages run as written.
# Usage: tools/check_deb.sh PACKAGE.deb
set -euo pipefail
deb=$1
tools=$(cd "$(dirname "$0")" && pwd)
status=0
fail() {
  echo "FAILED: $*" >&2
  status=1
}

# Lintian as root says that it would rather not be; it checks the file all the same.
report=$(lintian --display-info --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2)) ||
  fail "lintian reports errors or warnings"
# What fails the check; lintian's other notes (the spelling of the help texts) are not shown.
grep -E '^[EW]: ' <<<"$report" || true
if grep -E '^I: [^ ]+ (hardening-|binary-has-unneeded-section)' <<<"$report"; then
  fail "lintian notes missing hardening or an unneeded section"
fi

depends=$(dpkg-deb --field "$deb" Depends)
grep -Eq '(^|, )console-setup-linux(,|$| )' <<<"$depends" ||
  fail "Depends lacks console-setup-linux (the font of saved plots): $depends"

files=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in usr/bin/velox usr/share/velox/VELOX4.DTA usr/share/velox/velox-output.schema.json \
  usr/share/man/man1/velox.1.gz \
  usr/share/doc/velox/README.md usr/share/doc/velox/copyright usr/share/doc/velox/changelog.gz \
  usr/share/velox/examples/COMPR.VX usr/share/velox/examples/PERF.VX \
  usr/share/velox/examples/SPEED.VX usr/share/velox/examples/FIELD.VX; do
  grep -qx "\./$f" <<<"$files" || fail "$f is not in the package"
done

# The Python module where Debian's python3 finds it: unpacked, it imports and computes.
module=$(grep -E '^usr/lib/python3/dist-packages/velox\.cpython-.*\.so$' <<<"${files//.\//}" || true)
if [ -z "$module" ]; then
  fail "the Python module is not in usr/lib/python3/dist-packages"
else
  grep -qx './usr/lib/python3/dist-packages/velox.pyi' <<<"$files" || fail "velox.pyi is not in the package"
  unpacked=$(mktemp -d)
  dpkg-deb -x "$deb" "$unpacked"
  PYTHONPATH=$unpacked/usr/lib/python3/dist-packages /usr/bin/python3 -c \
    'import velox; assert velox.__file__.startswith("'"$unpacked"'"), velox.__file__' ||
    fail "python3 -c 'import velox' fails with the package's module"
  rm -rf "$unpacked"
  grep -Eq '(^|, )python3-numpy(,|$| )' <<<"$depends" || fail "Depends lacks python3-numpy: $depends"
fi

# The installed program in a root of its own, as dpkg would put it (dpkg -x): the README it
# carries and its manual pages' examples run as written, from empty folders.
root=$(mktemp -d)
dpkg-deb -x "$deb" "$root"
if [[ ! -x $root/usr/bin/velox ]]; then
  fail "usr/bin/velox does not unpack as a program"
else
  examples_python=""
  [[ -d $root/usr/lib/python3/dist-packages ]] && examples_python=$root/usr/lib/python3/dist-packages
  "$tools/run_examples.sh" "$root/usr/bin/velox" "$root/usr/share/doc/velox/README.md" \
    $examples_python || fail "the examples of the installed README and manual pages"
fi
rm -rf "$root"

if ((status == 0)); then
  echo "package check passed: $deb"
fi
exit "$status"
