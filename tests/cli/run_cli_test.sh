#!/usr/bin/env bash
# Command tests of the real binary over the case files of tests/cli/cases, one test per call:
#   run_cli_test.sh VELOX SOURCE_DIR TEST
# Each test runs in a fresh folder holding copies of the cases and of the delivered gas
# database, and checks the exit status, standard output (against tests/cli/golden) and
# standard error. VELOX_UPDATE_GOLDEN=1 rewrites the golden files instead of comparing (and
# fails on purpose, so that the diff is reviewed before it is committed).
set -uo pipefail

velox=$1
src=$2
name=$3
cases=$src/tests/cli/cases
golden=$src/tests/cli/golden

work=$(mktemp -d /tmp/velox-cli-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$cases"/*.VX "$cases"/ngmap.* "$work"/
cp "$src/data/VELOX4.DTA" "$work"/
cd "$work" || exit 1
# The units of the results come from the options of each test alone.
unset VELOX_UNITS

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run ARGS...: runs velox, leaving out, err and rc.
run() {
  "$velox" "$@" >out 2>err
  rc=$?
}

expect_rc() {
  [[ $rc == "$1" ]] || fail "velox ${last_args:-}: exit status $rc, expected $1; stderr: $(cat err)"
}

# same_as_golden FILE GOLDEN: FILE's bytes are the golden file's.
same_as_golden() {
  local file=$1 want=$golden/$2
  if [[ ${VELOX_UPDATE_GOLDEN:-} == 1 ]]; then
    cp "$file" "$want"
    fail "golden $2 rewritten; review the diff"
    return
  fi
  if [[ ! -f $want ]]; then
    fail "no golden file $2"
  elif ! cmp -s "$file" "$want"; then
    fail "$file differs from golden $2:"
    diff -u "$want" "$file" | head -40 >&2
  fi
}

# valid_json FILE: FILE matches the JSON Schema the program installs.
valid_json() {
  python3 "$src/tests/cli/validate_json.py" "$src/data/velox-output.schema.json" "$1" ||
    fail "velox ${last_args:-}: the JSON output does not match data/velox-output.schema.json"
}

# check STATUS GOLDEN ARGS...: exit status, stdout against the golden file, nothing on stderr;
# a JSON output matches the schema.
check() {
  local status=$1 want=$2
  shift 2
  last_args="$*"
  run "$@"
  expect_rc "$status"
  same_as_golden out "$want"
  if [[ $status == 0 && -s err ]]; then fail "velox $*: stderr not empty: $(cat err)"; fi
  local arg
  for arg in "$@"; do
    if [[ $arg == --json ]]; then valid_json out; fi
  done
}

fingerprint() {
  find . -type f ! -name out ! -name err -print0 | sort -z | xargs -0 sha256sum
}

# pdf_pages FILE: the number of pages of a PDF file.
pdf_pages() {
  pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'
}

# pdf_paper FILE: the size of its first page in points, "595.276 x 841.89".
pdf_paper() {
  pdfinfo "$1" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]* x [0-9.]*\) pts.*/\1/p'
}

# check_pdf FILE: qpdf finds no fault, and every font is DejaVu Sans Mono, embedded.
check_pdf() {
  qpdf --check "$1" >qpdf.txt 2>&1 || fail "qpdf --check $1: $(cat qpdf.txt)"
  pdffonts "$1" >fonts.txt 2>&1 || fail "pdffonts $1: $(cat fonts.txt)"
  [[ $(tail -n +3 fonts.txt | wc -l) -ge 1 ]] || fail "$1: no font: $(cat fonts.txt)"
  awk 'NR > 2 && ($1 !~ /\+DejaVuSansMono$/ || $(NF - 4) != "yes") {bad = 1} END {exit bad}' \
    fonts.txt || fail "$1: a font that is not DejaVu Sans Mono embedded: $(cat fonts.txt)"
}

# same_text [--words] REPORT PAGE: the lines of the text report and of a page's text are the
# same, blank lines and the common indentation of each left out. With --words only the words
# of each line are compared (pdftotext -layout keeps one blank between the words of a line).
same_text() {
  python3 "$src/tests/cli/same_text.py" "$@" 2>diff.txt ||
    fail "page text differs from the text report ($*): $(cat diff.txt)"
}

usage_error() {
  last_args="$*"
  run "$@"
  expect_rc 2
  [[ -s out ]] && fail "velox $*: a usage error printed results: $(head -3 out)"
  [[ $(wc -l <err) -ge 2 ]] || fail "velox $*: expected the error and the help hint, got: $(cat err)"
  grep -q "^velox: see 'velox .*--help'$" err || fail "velox $*: no help hint: $(cat err)"
}

case $name in
  design_table) check 0 design.txt design COMPR.VX TYPED.VX MIXED.VX HIGH.VX ;;
  design_csv) check 0 design.csv design --csv COMPR.VX TYPED.VX MIXED.VX HIGH.VX ;;
  design_json) check 0 design.json design --json COMPR.VX TYPED.VX MIXED.VX HIGH.VX ;;
  performance_table) check 0 performance.txt performance PERF.VX SPEED.VX ;;
  performance_csv) check 0 performance.csv performance --csv PERF.VX SPEED.VX ;;
  performance_json) check 0 performance.json performance --json PERF.VX SPEED.VX ;;
  test_table) check 0 test.txt test FIELD.VX ;;
  curve_defaults)
    # A case without conditions or curves gets the screens' defaults, as Escape gives them.
    check 0 curve_defaults.txt performance COMPR.VX
    ;;
  test_csv) check 0 test.csv test --csv FIELD.VX ;;
  test_json) check 0 test.json test --json FIELD.VX ;;

  design_table_si) check 0 design_si.txt design --units si COMPR.VX TYPED.VX MIXED.VX HIGH.VX ;;
  design_csv_si) check 0 design_si.csv design --csv --units si COMPR.VX TYPED.VX MIXED.VX HIGH.VX ;;
  design_json_si) check 0 design_si.json design --json --units si COMPR.VX TYPED.VX MIXED.VX HIGH.VX ;;
  performance_table_si) check 0 performance_si.txt performance --units si PERF.VX SPEED.VX ;;
  performance_csv_si) check 0 performance_si.csv performance --csv --units si PERF.VX SPEED.VX ;;
  performance_json_si) check 0 performance_si.json performance --json --units si PERF.VX SPEED.VX ;;
  test_table_si) check 0 test_si.txt test --units si FIELD.VX ;;
  test_json_si) check 0 test_si.json test --json --units si FIELD.VX ;;
  sweep_csv_si)
    # The values of --vary are in kPa and C, the results in SI.
    check 0 sweep_si.csv sweep COMPR.VX --units si --vary outletPressure=700:1000:100 \
      --vary inletTemp=10:30:10 --csv
    ;;
  sweep_json_si) check 0 sweep_si.json sweep TYPED.VX --units si --vary inletFlow=30000:40000:5000 --json ;;
  sweep_decimals)
    # FROM + i x STEP at the decimals typed: 0.3 ends the axis, not 0.30000000000000004.
    check 0 sweep_decimals.json sweep TYPED.VX --vary polytropicEff=70:70.3:0.1 --json
    grep -q '"polytropicEff_percent":70.3,' out || fail "the last value is not 70.3: $(cat out)"
    ;;
  design_checks_table)
    # The warnings of the table are lines on standard error; the status stays 0.
    last_args="design DENSE.VX HOT.VX GASZ.VX"
    run design DENSE.VX HOT.VX GASZ.VX
    expect_rc 0
    same_as_golden out design_checks.txt
    same_as_golden err design_checks.err
    ;;
  design_checks_json) check 0 design_checks.json design --json DENSE.VX HOT.VX GASZ.VX ;;
  design_checks_si) check 0 design_checks_si.json design --json --units si DENSE.VX HOT.VX GASZ.VX ;;
  design_checks_csv) check 0 design_checks.csv design --csv DENSE.VX HOT.VX GASZ.VX ;;
  performance_checks)
    check 0 performance_checks.csv performance --csv LOW.VX
    check 0 performance_checks.json performance --json LOW.VX
    last_args="performance LOW.VX"
    run performance LOW.VX
    expect_rc 0
    [[ $(cat err) == "velox: LOW.VX: warning: point 3 is converted to 9.69 psia, below the inlet pressure 12 psia" ]] ||
      fail "stderr: $(cat err)"
    ;;
  real_gas)
    # A real-gas method: the JSON in US and SI matches the schema, carries the real-gas
    # values of every stage beside the program's own (which stay as they are), its figures
    # are the same in both units; the table has its block, the CSV its columns.
    run design --json MIXED.VX TYPED.VX
    cp out own.json
    for u in us si; do
      last_args="design --json --units $u --method peng-robinson MIXED.VX TYPED.VX"
      run design --json --units $u --method peng-robinson MIXED.VX TYPED.VX
      expect_rc 0
      valid_json out
      cp out $u.json
    done
    python3 - own.json us.json si.json <<'PY' || fail "the real-gas JSON: see above"
import json, sys
own, us, si = (json.load(open(f)) for f in sys.argv[1:])
ok = True
def bad(text):
    global ok
    ok = False
    print(text, file=sys.stderr)
for o, u, s in zip(own, us, si):
    if "realGas" in o or any("realGas" in st for st in o["stages"]):
        bad("realGas keys without a method")
    rg = u["realGas"]
    if rg["properties"] != "peng-robinson" or rg["path"] != "schultz":
        bad("methods not named: %r" % rg)
    for os_, us_, ss in zip(o["stages"], u["stages"], s["stages"]):
        r, q = us_.pop("realGas"), ss.pop("realGas")
        if os_ != us_:
            bad("the program's own stage changed")
        if r["error"] is not None or r["suctionPhase"] != "vapour":
            bad("stage not computed: %r" % r)
        if abs(r["head_ft"] * 0.3048 * 9.80665 / 1000 - q["head_kJ_kg"]) > 1e-9 * q["head_kJ_kg"]:
            bad("head in SI")
        if abs((r["dischargeTemp_F"] - 32) * 5 / 9 - q["dischargeTemp_C"]) > 1e-9:
            bad("temperature in SI")
        if abs(r["dischargeDensity_lb_ft3"] * 16.018463373960138 - q["dischargeDensity_kg_m3"]) > 1e-9 * q["dischargeDensity_kg_m3"]:
            bad("density in SI")
        if abs(r["suctionSpeedOfSound_ft_s"] * 0.3048 - q["suctionSpeedOfSound_m_s"]) > 1e-9 * q["suctionSpeedOfSound_m_s"]:
            bad("speed of sound in SI")
        if abs((os_["head_ft"] / r["head_ft"] - 1) * 100 - r["headDifference_percent"]) > 1e-9:
            bad("head difference")
if us[1]["realGas"]["estimatedGases"] != ["the typed gas"]:
    bad("the typed gas not estimated: %r" % us[1]["realGas"])
if not any(w["code"] == "estimatedComponent" for w in us[1]["warnings"]):
    bad("no warning of the estimated gas")
sys.exit(0 if ok else 1)
PY
    last_args="design --method gerg-2008 --path multistep MIXED.VX"
    run design --method gerg-2008 --path multistep MIXED.VX
    expect_rc 0
    grep -q "^            Real gas: GERG-2008, multistep path$" out || fail "no real-gas block: $(cat out)"
    last_args="design --csv --method peng-robinson MIXED.VX"
    run design --csv --method peng-robinson MIXED.VX
    expect_rc 0
    head -1 out | grep -q ",realGasProperties,realGasPath,realGas_totalHead_ft,.*,stage1_realGas_suctionPhase," ||
      fail "no real-gas columns: $(head -1 out)"
    [[ $(head -1 out | tr ',' '\n' | wc -l) == $(sed -n 2p out | python3 -c 'import csv,sys; print(len(next(csv.reader(sys.stdin))))') ]] ||
      fail "the real-gas row and its header differ in length"
    # GERG-2008 takes no typed gas properties: that case fails, worded as an input error.
    last_args="design --method gerg-2008 TYPED.VX MIXED.VX"
    run design --method gerg-2008 TYPED.VX MIXED.VX
    expect_rc 1
    grep -q "^velox: TYPED.VX: --method: gerg-2008: the case's gas is given by its properties" err ||
      fail "stderr: $(cat err)"
    # A sweep's rows carry the real-gas totals and stages, and its JSON matches the schema.
    last_args="sweep MIXED.VX --vary outletPressure=300:500:100 --method peng-robinson --json"
    run sweep MIXED.VX --vary outletPressure=300:500:100 --method peng-robinson --json
    expect_rc 0
    valid_json out
    python3 -c '
import json, sys
rows = json.load(open("out"))
assert len(rows) == 3 and all(r["realGasPath"] == "schultz" and r["realGas_totalHead_ft"] > 0 for r in rows), rows
' || fail "the real-gas sweep rows: $(head -c 400 out)"
    run sweep MIXED.VX --vary outletPressure=300:500:100 --csv
    expect_rc 0
    grep -q realGas out && fail "real-gas columns without a method: $(head -1 out)"
    # The curve routines refuse a real-gas method; a path needs a real-gas method.
    usage_error performance --method peng-robinson PERF.VX
    grep -q "performance and test convert curves" err || fail "stderr: $(cat err)"
    usage_error test --method gerg-2008 FIELD.VX
    usage_error design --path schultz COMPR.VX
    usage_error design --method redlich-kwong COMPR.VX
    ;;
  sweep_checks) check 0 sweep_checks.json sweep HOT.VX --vary polytropicEff=40:60:10 --json ;;
  units_environment)
    # VELOX_UNITS=si is --units si; --units wins over it; a unit system of neither name is a
    # usage error.
    VELOX_UNITS=si check 0 design_si.json design --json COMPR.VX TYPED.VX MIXED.VX HIGH.VX
    VELOX_UNITS=SI check 0 performance.txt performance --units us PERF.VX SPEED.VX
    VELOX_UNITS=metric usage_error design COMPR.VX
    grep -q "VELOX_UNITS=metric" err || fail "stderr: $(cat err)"
    usage_error design --units metric COMPR.VX
    ;;
  schema_rejects)
    # The schema check fails on a renamed key, a text for a number, a missing key and a
    # wrong unit system; the output as written passes.
    run design --json COMPR.VX MIXED.VX
    valid_json out
    for change in 'd[0]["results"]["totalHead_m"] = d[0]["results"].pop("totalHead_ft")' \
      'd[1]["stages"][0]["head_ft"] = "33368"' 'del d[0]["inputs"]["inletFlowUnits"]' \
      'd[0]["units"] = "SI"' 'd[0]["inputs"]["stageChoice"] = "A"' 'd[0]["project"]["caseDate"] = "03-15-1990"'; do
      python3 -c "import json, sys; d = json.load(open('out')); $change; json.dump(d, open('bad.json', 'w'))"
      if python3 "$src/tests/cli/validate_json.py" "$src/data/velox-output.schema.json" bad.json 2>/dev/null; then
        fail "the schema check passed a wrong output: $change"
      fi
    done
    ;;

  report_design) check 0 report_design.txt report --routine design COMPR.VX MIXED.VX ;;
  report_gas_raw) check 0 report_gas.prn report --routine gas --raw MIXED.VX ;;
  report_test) check 0 report_test.txt report --routine test FIELD.VX ;;
  report_output)
    # Two reports into one file, each ended by its form feed; nothing on standard output.
    check 0 empty.txt report --routine performance -o REPORTS.TXT PERF.VX SPEED.VX
    same_as_golden REPORTS.TXT report_performance.txt
    [[ $(tr -cd '\f' <REPORTS.TXT | wc -c) == 2 ]] || fail "REPORTS.TXT: expected two form feeds"
    check 0 report_performance.txt report --routine performance PERF.VX SPEED.VX
    # -o - is standard output, as for plot; the raw bytes too. No file is named "-".
    check 0 report_performance.txt report --routine performance -o - PERF.VX SPEED.VX
    check 0 report_gas.prn report --routine gas --raw -o - MIXED.VX
    [[ -e - ]] && fail "report -o - wrote a file named -"
    # No report at all leaves the file named by -o as it was.
    echo "earlier reports" >OLD.TXT
    last_args="report --routine design -o OLD.TXT DAMAGED.VX NOSUCH.VX"
    run report --routine design -o OLD.TXT DAMAGED.VX NOSUCH.VX
    expect_rc 1
    [[ $(cat OLD.TXT) == "earlier reports" ]] || fail "a report run without reports replaced OLD.TXT"
    ;;

  report_pdf)
    # Page one is the text report as printed, as text in the embedded font (DejaVu Sans Mono
    # at 10 points: 6.02 points a character); page two the plot drawn as vectors; page
    # three the inputs of the run.
    check 0 empty.txt report --pdf --routine performance -o perf.pdf PERF.VX
    check_pdf perf.pdf
    [[ $(pdf_pages perf.pdf) == 3 ]] || fail "perf.pdf: $(pdf_pages perf.pdf) pages, expected 3"
    # The file carries no date: the same report is the same file.
    sleep 1
    "$velox" report --pdf --routine performance -o again.pdf PERF.VX
    cmp -s perf.pdf again.pdf || fail "the same report made another PDF file"
    # The same document on standard output with -o -.
    run report --pdf --routine performance -o - PERF.VX
    expect_rc 0
    cmp -s out perf.pdf || fail "report --pdf -o -: not the document of -o perf.pdf"
    [[ -e - ]] && fail "report --pdf -o - wrote a file named -"
    "$velox" report --routine performance PERF.VX >perf.txt
    pdftotext -layout -fixed 6.02 -f 1 -l 1 perf.pdf page1.txt
    same_text perf.txt page1.txt
    pdftotext -layout -f 1 -l 1 perf.pdf page1-layout.txt
    same_text --words perf.txt page1-layout.txt
    "$velox" performance --csv PERF.VX >curves.csv
    pdftoppm -gray -r 150 -f 2 -l 2 perf.pdf page
    python3 "$src/tests/cli/plot_check.py" pgm page-2.pgm curves.csv 2>check.txt ||
      fail "the plot page: $(cat check.txt)"
    # The y axis has its title, and its labels the decimals of the grid lines' values
    # (30.12 to 40.00 psia in tenths: 31.11, 32.10, ...), which the screen rounds away.
    pdftotext -f 2 -l 2 perf.pdf page2.txt
    for text in "Discharge Pressure \[psia\]" "^31.11$" "^35.06$" "^40.00$"; do
      grep -q "$text" page2.txt || fail "the plot page: no \"$text\": $(tr '\n' '|' <page2.txt)"
    done
    # Every page: the title block of the case and its number in the document.
    for page in 1 2 3; do
      pdftotext -layout -f $page -l $page perf.pdf title.txt
      for text in "Company: ACME COMPRESSORS *Project: OFF DESIGN *Compressor: CURVE" \
        "Case: PERF *Performance Analysis *Date of the run: 03-15-1990" "page $page of 3"; do
        grep -q "$text" title.txt || fail "page $page: no \"$text\": $(head -3 title.txt)"
      done
    done
    pdftotext -layout -f 3 -l 3 perf.pdf page3.txt
    for input in "Inputs of the run: Performance Analysis" "Polytropic efficiency *0.77" \
      "Absolute temperature *F + 460 R" "Inlet pressure \[psia\] *14.69 *12$"; do
      grep -q "$input" page3.txt || fail "page three: no \"$input\": $(cat page3.txt)"
    done
    # A design has no plot: the report and the inputs, the box drawing as it is printed.
    check 0 empty.txt report --pdf --routine design -o design.pdf COMPR.VX
    check_pdf design.pdf
    [[ $(pdf_pages design.pdf) == 2 ]] || fail "design.pdf: $(pdf_pages design.pdf) pages, expected 2"
    "$velox" report --routine design COMPR.VX >design.txt
    pdftotext -layout -fixed 6.02 -f 1 -l 1 design.pdf design1.txt
    same_text design.txt design1.txt
    grep -q "┌──*┐" design1.txt || fail "design.pdf: no box drawing on page one"
    pdftotext -f 2 -l 2 design.pdf design2.txt
    for input in "Standard conditions of SCFM" "14.7 psia, 520 R" "Stage 2, discharge / suction" \
      "F + 459.69" "R - 459.67" "Interstage temperature" "Gas Horsepower (page one)" \
      "HP, 1 HP = 33000 ft.lbf/min" "page 2 of 2"; do
      grep -q "$input" design2.txt || fail "design inputs: no \"$input\""
    done
    ;;
  report_pdf_cases)
    # Every case its own pages; a case that fails is named and left out, the others done.
    run report --pdf --routine test -o tests.pdf FIELD.VX DAMAGED.VX FIELD.VX
    expect_rc 1
    grep -q "^velox: DAMAGED.VX: " err || fail "stderr: $(cat err)"
    check_pdf tests.pdf
    [[ $(pdf_pages tests.pdf) == 6 ]] || fail "tests.pdf: $(pdf_pages tests.pdf) pages, expected 6"
    pdftotext -layout -f 5 -l 5 tests.pdf page5.txt
    grep -q "TEST PERFORMANCE CURVE" page5.txt || fail "page five is not the second test plot"
    grep -q "page 5 of 6" page5.txt || fail "page five is not numbered in the document"
    # No report at all leaves the file named by -o as it was.
    echo "earlier" >OLD.PDF
    run report --pdf --routine design -o OLD.PDF DAMAGED.VX
    expect_rc 1
    [[ $(cat OLD.PDF) == earlier ]] || fail "a run without reports replaced OLD.PDF"
    ;;
  report_pdf_paper)
    # The paper of the locale (LC_ALL, then LC_PAPER, then LANG), or of --paper.
    a4="595.276 x 841.89" letter="612 x 792"
    while read -r want settings; do
      # shellcheck disable=SC2086
      env -u LC_ALL -u LC_PAPER -u LANG $settings "$velox" report --pdf --routine gas \
        -o paper.pdf MIXED.VX 2>err
      [[ $(pdf_paper paper.pdf) == "${!want}" ]] ||
        fail "$settings: a page of $(pdf_paper paper.pdf), expected $want"
      rm -f paper.pdf
    done <<'SETTINGS'
letter LANG=en_US.UTF-8
letter LC_PAPER=fr_CA.UTF-8 LANG=de_DE.UTF-8
letter LC_ALL=es_MX LC_PAPER=de_DE.UTF-8
a4 LANG=de_DE.UTF-8
a4 LC_PAPER=en_GB.UTF-8 LANG=en_US.UTF-8
a4 LC_ALL=C.UTF-8 LANG=en_US.UTF-8
a4 LC_ALL=
SETTINGS
    env -u LC_ALL -u LC_PAPER LANG=de_DE.UTF-8 "$velox" report --pdf --paper letter \
      --routine gas -o paper.pdf MIXED.VX
    [[ $(pdf_paper paper.pdf) == "$letter" ]] || fail "--paper letter: $(pdf_paper paper.pdf)"
    env LC_ALL=en_US.UTF-8 "$velox" report --pdf --paper a4 --routine gas -o paper.pdf MIXED.VX
    [[ $(pdf_paper paper.pdf) == "$a4" ]] || fail "--paper a4: $(pdf_paper paper.pdf)"
    ;;
  plot_svg)
    # The SVG by its name: well-formed, the frame, the grid at every tenth, a round circle
    # and a square at every point where the scales put it.
    check 0 empty.txt plot --routine performance -o curve.svg PERF.VX
    "$velox" performance --csv PERF.VX >curves.csv
    python3 "$src/tests/cli/plot_check.py" svg curve.svg curves.csv 2>check.txt ||
      fail "curve.svg: $(cat check.txt)"
    grep -q '^<svg [^>]*width="800px" height="600px"' curve.svg || fail "curve.svg is not 800 x 600"
    check 0 empty.txt plot --routine performance --format svg --size 1200x900 -o big.out PERF.VX
    grep -q '^<svg [^>]*width="1200px" height="900px"' big.out ||
      fail "--size 1200x900: $(head -3 big.out)"
    python3 "$src/tests/cli/plot_check.py" svg big.out curves.csv 2>check.txt ||
      fail "big.out: $(cat check.txt)"
    # The same picture on standard output.
    run plot --routine performance --format svg -o - PERF.VX
    expect_rc 0
    cmp -s out curve.svg || fail "plot --format svg -o -: not the picture of -o curve.svg"
    check 0 empty.txt plot --routine test -o field.svg FIELD.VX
    python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' field.svg ||
      fail "field.svg is not well-formed"
    ;;
  plot_vector_forms)
    # A PDF of one page of --size points, the plot at print resolution.
    check 0 empty.txt plot --routine performance -o curve.pdf PERF.VX
    check_pdf curve.pdf
    [[ $(pdf_pages curve.pdf) == 1 && $(pdf_paper curve.pdf) == "800 x 600" ]] ||
      fail "curve.pdf: $(pdf_pages curve.pdf) pages of $(pdf_paper curve.pdf)"
    "$velox" performance --csv PERF.VX >curves.csv
    pdftoppm -gray -r 150 curve.pdf page
    python3 "$src/tests/cli/plot_check.py" pgm page-1.pgm curves.csv 2>check.txt ||
      fail "curve.pdf: $(cat check.txt)"
    check 0 empty.txt plot --routine performance --format pdf --size 400x300 -o small.pdf PERF.VX
    [[ $(pdf_paper small.pdf) == "400 x 300" ]] || fail "small.pdf: $(pdf_paper small.pdf)"
    # A PNG with a size is drawn from the vectors; without one it is the screen's picture.
    check 0 empty.txt plot --routine performance --size 1200x900 -o big.png PERF.VX
    [[ $(od -An -tx1 -j16 -N8 big.png | tr -d ' \n') == 000004b000000384 ]] ||
      fail "big.png is not 1200 x 900"
    check 0 empty.txt plot --routine performance -o screen.png PERF.VX
    check 0 empty.txt plot --routine performance --format png -o screen.out PERF.VX
    cmp -s screen.png screen.out || fail "--format png is not the screen's picture"
    [[ $(od -An -tx1 -j16 -N8 screen.png | tr -d ' \n') == 0000028000000190 ]] ||
      fail "screen.png is not 640 x 400"
    ;;

  sweep_table) check 0 sweep.txt sweep COMPR.VX --vary outletPressure=100:1000:100 ;;
  sweep_grid_csv)
    check 0 sweep_grid.csv sweep COMPR.VX --vary outletPressure=100:1000:300 \
      --vary inletTempF=40:100:30 --csv
    ;;
  sweep_json) check 0 sweep.json sweep TYPED.VX --vary polytropicEff=70:80:5 --json ;;
  sweep_failing_points)
    # Points that need more than five stages name the error in their rows; status 1.
    check 1 sweep_failing.csv sweep COMPR.VX --vary outletPressure=1000:9000:4000 --csv
    grep -q "^velox: COMPR.VX: the design failed at 1 of 3 points" err || fail "stderr: $(cat err)"
    ;;

  damaged_among_good)
    check 1 damaged_among_good.txt design COMPR.VX DAMAGED.VX TYPED.VX
    same_as_golden err damaged_among_good.err
    [[ $(wc -l <err) == 1 ]] || fail "expected one error line"
    ;;
  failures_among_good)
    # A missing file and a case that cannot be computed; the good case between them is done.
    check 1 failures_among_good.txt design TOOMANY.VX NOSUCH.VX TYPED.VX --json
    same_as_golden err failures_among_good.err
    ;;
  any_letter_case)
    mkdir sub && cp COMPR.VX sub/compr.vx
    check 0 any_letter_case.txt design compr.vx sub/COMPR.VX
    ;;
  full_output)
    # Results that cannot be written are a failure, not a success.
    last_args="design COMPR.VX >/dev/full"
    "$velox" design COMPR.VX >/dev/full 2>err
    rc=$?
    expect_rc 1
    grep -q "^velox: standard output: the results could not be written" err || fail "stderr: $(cat err)"
    ;;
  no_database)
    # No database here, none named and none delivered (a copy of the program outside its
    # build and installation): the composition needs one; typed gas properties do not. The
    # error names the ways to one.
    rm VELOX4.DTA
    cp "$velox" ./velox-alone
    velox=./velox-alone
    check 1 no_database.txt design COMPR.VX TYPED.VX
    grep -q "^velox: COMPR.VX: .*VELOX4.DTA.*'velox init'.*--gas-database.*file not found (error 53)$" err ||
      fail "stderr: $(cat err)"
    # Without one case done there is no table, not even its header.
    check 1 empty.txt design COMPR.VX
    [[ -e VELOX4.DTA ]] && fail "a database was written"
    ;;
  gas_database)
    # The current folder's database first; without one the file --gas-database names, then
    # VELOX_GAS_DATABASE, then the delivered one, each named on standard error. None of them
    # is ever written, and none is made here.
    check 0 design.txt design COMPR.VX TYPED.VX MIXED.VX HIGH.VX --gas-database /nonexistent
    mkdir sub && mv VELOX4.DTA sub/gases.dta
    before=$(fingerprint)
    for way in option environment delivered; do
      last_args="design ($way) COMPR.VX TYPED.VX MIXED.VX HIGH.VX"
      case $way in
        option)
          VELOX_GAS_DATABASE=/nonexistent "$velox" design --gas-database sub/gases.dta \
            COMPR.VX TYPED.VX MIXED.VX HIGH.VX >out 2>err
          want="velox: gas database sub/gases.dta (--gas-database)"
          ;;
        environment)
          VELOX_GAS_DATABASE=sub/gases.dta "$velox" design COMPR.VX TYPED.VX MIXED.VX HIGH.VX \
            >out 2>err
          want="velox: gas database sub/gases.dta (VELOX_GAS_DATABASE)"
          ;;
        delivered)
          "$velox" design COMPR.VX TYPED.VX MIXED.VX HIGH.VX >out 2>err
          want="velox: gas database $src/data/VELOX4.DTA (delivered)"
          ;;
      esac
      rc=$?
      expect_rc 0
      same_as_golden out design.txt
      [[ $(cat err) == "$want" ]] || fail "velox $last_args: stderr: $(cat err)"
    done
    # A database that is named but missing is the error, not the next one.
    last_args="design --gas-database sub/none.dta COMPR.VX"
    run design --gas-database sub/none.dta COMPR.VX
    expect_rc 1
    [[ $(cat err) == "velox: COMPR.VX: gas database sub/none.dta (--gas-database): file not found (error 53)" ]] ||
      fail "velox $last_args: stderr: $(cat err)"
    [[ $(fingerprint) == "$before" ]] || fail "a database was written"
    ;;
  output_through_links)
    # -o is never a case file or the gas database, also not through a symbolic link (the
    # safe replace writes the file a link names) or under a second name.
    ln -s COMPR.VX link.txt
    ln -s VELOX4.DTA gases.txt
    ln -s TYPED.VX typed.png
    ln COMPR.VX hard.txt
    before=$(fingerprint)
    usage_error report --routine design -o link.txt COMPR.VX
    grep -q "names a case file" err || fail "stderr: $(cat err)"
    usage_error report --routine design -o LINK.TXT MIXED.VX
    usage_error report --routine gas -o gases.txt COMPR.VX
    grep -q "names the gas database" err || fail "stderr: $(cat err)"
    usage_error report --routine design -o hard.txt COMPR.VX
    usage_error plot --routine performance -o typed.png PERF.VX
    [[ $(fingerprint) == "$before" ]] || fail "an output through a link changed a case or VELOX4.DTA"
    ;;
  unwritable_output)
    # Help, version and results that cannot be written are a failure, one line each.
    for args in "--help" "design --help" "--version" "sweep COMPR.VX --vary outletPressure=100:1000:1 --csv"; do
      last_args="$args >/dev/full"
      # shellcheck disable=SC2086
      "$velox" $args >/dev/full 2>err
      rc=$?
      expect_rc 1
      [[ $(cat err) == "velox: standard output: the results could not be written" ]] ||
        fail "velox $args >/dev/full: stderr: $(cat err)"
    done
    last_args="--version >&-"
    "$velox" --version >&- 2>err
    rc=$?
    expect_rc 1
    ;;
  control_characters)
    # A line end or an escape sequence in a name from the shell keeps each message one line
    # and reaches the terminal written out; the table keeps its lines.
    name=$'NEW\nLINE\e[2J.VX'
    cp COMPR.VX "$name"
    last_args="design NEW\\nLINE\\e[2J.VX NOSUCH"
    run design "$name" $'NO\nSUCH.VX'
    expect_rc 1
    [[ $(cat err) == 'velox: NO\nSUCH.VX: file not found (error 53)' ]] ||
      fail "stderr: $(cat err)"
    grep -q 'NEW\\nLINE\\x1b\[2J.VX' out || fail "the name is not in the table written out: $(cat out)"
    # The header, the long name on its own line, two stages, the total and the flows.
    [[ $(wc -l <out) == 7 ]] || fail "the table has $(wc -l <out) lines, expected 7"
    LC_ALL=C grep -q $'\e' out err && fail "an escape character reached the terminal"
    usage_error sweep --vary $'outletPressure=1\n:2:1' COMPR.VX
    [[ $(wc -l <err) == 2 ]] || fail "a usage error took more than two lines: $(cat err)"
    ;;
  non_ascii_names)
    # Names from the shell are UTF-8. A case name of code page 437 letters is saved with that
    # name on its first line in code page 437, as every text of the file, also one of eight
    # letters that takes 16 bytes; the table pads a name by its characters. A name without a
    # code page 437 form is no case name, and bytes that are no UTF-8 are written out.
    cp COMPR.VX üé.VX
    cp COMPR.VX ääääääää.VX
    cp COMPR.VX €.VX
    cp COMPR.VX $'\xff.VX'
    check 0 non_ascii.txt design --save üé.VX ääääääää.VX COMPR.VX
    [[ $(head -c 6 üé.VX | od -An -tx1 | tr -d ' \n') == 228182220d0a ]] ||
      fail "üé.VX: first line $(head -1 üé.VX | od -An -tx1)"
    [[ $(head -c 10 ääääääää.VX | od -An -tx1 | tr -d ' \n') == 22848484848484848422 ]] ||
      fail "ääääääää.VX: first line $(head -1 ääääääää.VX | od -An -tx1)"
    last_args="design €.VX \xff.VX NO\xffSUCH.VX"
    run design €.VX $'\xff.VX' $'NO\xffSUCH.VX'
    expect_rc 1
    [[ $(cat err) == 'velox: NO\xffSUCH.VX: file not found (error 53)' ]] ||
      fail "stderr: $(cat err)"
    grep -q '^€.VX  ' out || fail "the name is not in the table: $(cat out)"
    grep -q '^\\xff.VX ' out || fail "the name is not in the table written out: $(cat out)"
    LC_ALL=C grep -q $'\xff' out err && fail "a byte that is no UTF-8 reached the terminal"
    before=$(fingerprint)
    last_args="design --save €.VX \xff.VX"
    run design --save €.VX $'\xff.VX'
    expect_rc 1
    grep -q '^velox: €.VX: .*bad file name (error 52' err || fail "stderr: $(cat err)"
    grep -q '^velox: \\xff.VX: .*bad file name (error 52' err || fail "stderr: $(cat err)"
    [[ $(fingerprint) == "$before" ]] || fail "a refused save changed a file"
    ;;
  init_name_taken)
    # What takes the database's name without being a file is not replaced or added to.
    rm VELOX4.DTA
    mkdir VELOX4.DTA
    run init
    expect_rc 1
    [[ $(cat err) == "velox: init: VELOX4.DTA is here already (a folder); nothing was copied" ]] ||
      fail "stderr: $(cat err)"
    [[ -d VELOX4.DTA && -z $(ls -A VELOX4.DTA) ]] || fail "init wrote into the folder VELOX4.DTA"
    rmdir VELOX4.DTA
    ln -s nowhere VELOX4.DTA
    run init
    expect_rc 1
    [[ $(cat err) == "velox: init: VELOX4.DTA is here already (a link to nothing); nothing was copied" ]] ||
      fail "stderr: $(cat err)"
    [[ -L VELOX4.DTA && ! -e nowhere ]] || fail "init wrote through the broken link"
    ;;

  usage_errors)
    usage_error frob
    usage_error design
    usage_error design --csv --json COMPR.VX
    usage_error design --frob COMPR.VX
    usage_error performance
    usage_error report COMPR.VX
    usage_error report --routine nothing COMPR.VX
    usage_error report --routine design
    usage_error report --routine design -o compr.vx COMPR.VX
    usage_error report --routine design -o sub/NEW.vx COMPR.VX
    usage_error report --routine design -o velox4.dta COMPR.VX
    usage_error plot --routine performance -o ./Velox4.Dta PERF.VX
    usage_error plot --routine performance PERF.VX
    usage_error plot --routine design -o X.PNG PERF.VX
    usage_error plot --routine performance -o X.PNG PERF.VX SPEED.VX
    usage_error plot --routine performance --format gif -o X.GIF PERF.VX
    for size in 10x10 800 800x 800x600x2 x600 -800x600 8193x600 800X9999999999 " 800x600"; do
      usage_error plot --routine performance --size "$size" -o X.SVG PERF.VX
    done
    grep -q "^velox: --size .*: expected WIDTHxHEIGHT, each 64 to 8192$" err || fail "stderr: $(cat err)"
    usage_error report --pdf --routine design COMPR.VX
    grep -q "^velox: --pdf writes a file: name it with -o FILE.pdf (- for standard output)$" err || fail "stderr: $(cat err)"
    usage_error report --pdf --raw --routine design -o X.PDF COMPR.VX
    usage_error report --paper a4 --routine design -o X.TXT COMPR.VX
    usage_error report --pdf --paper a5 --routine design -o X.PDF COMPR.VX
    usage_error report --pdf --routine design -o COMPR.VX TYPED.VX
    [[ -e X.PDF || -e X.SVG || -e X.TXT || -e X.GIF ]] && fail "a usage error wrote a file"
    usage_error sweep COMPR.VX
    usage_error sweep --vary outletPressure=100:1000 COMPR.VX
    usage_error sweep --vary inletTempR=500:600:10 COMPR.VX
    usage_error sweep --vary outletPressure=100:200:10 --vary outletPressure=1:2:1 COMPR.VX
    usage_error sweep --vary outletPressure=1:2:1 --vary inletFlow=1:2:1 \
      --vary inletTempF=1:2:1 COMPR.VX
    usage_error sweep --vary outletPressure=100:200:10 COMPR.VX TYPED.VX
    usage_error design --set bogus=1 COMPR.VX
    usage_error design --set outletPressure=-1 COMPR.VX
    usage_error design --set outletPressure=10000 COMPR.VX
    usage_error design --set outletPressure=high COMPR.VX
    usage_error performance --set designSpeed=100000 PERF.VX
    usage_error design --set stageChoice=6 COMPR.VX
    usage_error design --set outletPressure COMPR.VX
    usage_error sweep --set outletPressure=200 --vary outletPressure=100:200:10 COMPR.VX
    usage_error export
    usage_error export COMPR.VX TYPED.VX
    usage_error import COMPR.VX
    usage_error init extra
    # What is not taken is named: an option that does not exist, one argument too many.
    for args in "--bogus" "design --bogus COMPR.VX" "design --bogus" "--bogus design COMPR.VX" \
      "sweep --vary outletPressure=1:2:1 --frob COMPR.VX"; do
      # shellcheck disable=SC2086
      usage_error $args
      grep -qx "velox: unknown option --[a-z]*" err || fail "velox $args: stderr: $(cat err)"
    done
    for args in "--version extra" "init extra" "design --version COMPR.VX" \
      "plot --routine performance -o X.PNG PERF.VX SPEED.VX" \
      "sweep --vary outletPressure=100:200:10 COMPR.VX TYPED.VX"; do
      # shellcheck disable=SC2086
      usage_error $args
      grep -qx 'velox: unexpected argument "[A-Z.a-z]*"' err || fail "velox $args: stderr: $(cat err)"
    done
    ;;
  help)
    for cmd in "" init design performance test report plot sweep export import; do
      last_args="$cmd --help"
      run $cmd --help
      expect_rc 0
      for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" out || fail "velox $cmd --help: no $section"
      done
      grep -q "^       velox${cmd:+ $cmd} - " out || fail "velox $cmd --help: no name line"
      # A manual page fits a terminal of 80 columns.
      long=$(awk 'length($0) > 79' out)
      [[ -z $long ]] || fail "velox $cmd --help: lines wider than 79 columns: $long"
    done
    # The sweep's rows and objects are its points.
    run sweep --help
    grep -q "One row per point" out || fail "velox sweep --help: --csv is not one row per point"
    grep -q "per case" out && fail "velox sweep --help: speaks of cases: $(grep 'per case' out)"
    # Every page says where to report bugs: the maintainers' address.
    for cmd in "" design sweep; do
      run $cmd --help
      grep -qx "REPORTING BUGS" out || fail "velox $cmd --help: no REPORTING BUGS"
      grep -q "^       Report bugs to .*<[^ ]*@[^ ]*>" out || fail "velox $cmd --help: no address"
    done
    # --version wherever it stands: the version, the copyright and the licence.
    for args in "--version" "design --version" "sweep --version"; do
      last_args=$args
      # shellcheck disable=SC2086
      run $args
      expect_rc 0
      [[ $(wc -l <out) == 3 ]] || fail "velox $args: $(cat out)"
      [[ $(sed -n 1p out) =~ ^velox\ [0-9][0-9.]*$ ]] || fail "velox $args: $(cat out)"
      grep -q "^Copyright (C) [0-9]* " out || fail "velox $args: no copyright: $(cat out)"
      grep -q "^Licence: " out || fail "velox $args: no licence: $(cat out)"
    done
    ;;

  no_write_without_save)
    before=$(fingerprint)
    for args in "design COMPR.VX TYPED.VX MIXED.VX HIGH.VX TOOMANY.VX DAMAGED.VX" \
      "performance PERF.VX SPEED.VX COMPR.VX" "test FIELD.VX --csv" \
      "report --routine design COMPR.VX" "report --routine test FIELD.VX" \
      "sweep COMPR.VX --vary inletFlow=5000:20000:5000 --json"; do
      # shellcheck disable=SC2086
      run $args
    done
    [[ $(fingerprint) == "$before" ]] || fail "a command without --save changed a file"
    ;;
  save)
    before=$(fingerprint | grep -v ' ./COMPR.VX$')
    check 0 save.txt design --save COMPR.VX
    [[ $(fingerprint | grep -v ' ./COMPR.VX$') == "$before" ]] || fail "--save touched another file"
    same_as_golden COMPR.VX save_COMPR.VX
    # The saved case reads back and computes the same design.
    check 0 save.txt design COMPR.VX
    ;;
  save_test)
    check 0 test.txt test --save FIELD.VX
    same_as_golden FIELD.VX save_FIELD.VX
    ;;
  save_refused)
    # A file name that is no case name is never written.
    cp COMPR.VX PROJECT-A.VX
    before=$(fingerprint)
    run design --save PROJECT-A.VX
    expect_rc 1
    grep -q "^velox: PROJECT-A.VX: .*bad file name (error 52)$" err || fail "stderr: $(cat err)"
    [[ $(fingerprint) == "$before" ]] || fail "a refused save changed a file"
    ;;

  init)
    rm VELOX4.DTA
    run init
    expect_rc 0
    cmp -s VELOX4.DTA "$src/data/VELOX4.DTA" || fail "init: VELOX4.DTA is not the delivered one"
    echo "my gases" >VELOX4.DTA
    run init
    expect_rc 1
    [[ $(cat VELOX4.DTA) == "my gases" ]] || fail "init replaced VELOX4.DTA"
    rm VELOX4.DTA
    echo "my gases" >velox4.dta
    run init
    expect_rc 1
    [[ -e VELOX4.DTA ]] && fail "init copied beside velox4.dta"
    [[ $(cat velox4.dta) == "my gases" ]] || fail "init replaced velox4.dta"
    ;;

  init_examples)
    # An empty folder gets the database and the example cases, byte for byte; a file that
    # is there already is named and kept, the others still copied.
    mkdir empty && cd empty || exit 1
    run init --examples
    expect_rc 0
    for f in VELOX4.DTA COMPR.VX PERF.VX SPEED.VX FIELD.VX ngmap.json ngmap.csv; do
      want=$cases/$f
      [[ $f == VELOX4.DTA ]] && want=$src/data/VELOX4.DTA
      cmp -s "$f" "$want" || fail "init --examples: $f is not the delivered one"
    done
    [[ $(ls | grep -cvx "out\|err") == 7 ]] || fail "init --examples left: $(ls)"
    rm COMPR.VX FIELD.VX
    echo "my case" >perf.vx
    rm PERF.VX
    run init --examples
    expect_rc 1
    [[ $(cat perf.vx) == "my case" && ! -e PERF.VX ]] || fail "init --examples replaced perf.vx"
    grep -qx "velox: init: perf.vx is here already; nothing was copied" err ||
      fail "init --examples: stderr: $(cat err)"
    grep -qx "velox: init: VELOX4.DTA is here already; nothing was copied" err ||
      fail "init --examples: stderr: $(cat err)"
    cmp -s COMPR.VX "$cases/COMPR.VX" && cmp -s FIELD.VX "$cases/FIELD.VX" ||
      fail "init --examples did not copy the missing examples"
    cd ..
    ;;

  plot)
    run plot --routine performance -o curve.png PERF.VX
    expect_rc 0
    [[ $(head -c 8 curve.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
      fail "curve.png is no PNG"
    # IHDR: 640 x 400 pixels.
    [[ $(od -An -tx1 -j16 -N8 curve.png | tr -d ' \n') == 0000028000000190 ]] ||
      fail "curve.png is not 640 x 400"
    run plot --routine test -o field.png FIELD.VX
    expect_rc 0
    ;;

  plot_without_curve)
    # A case without a curve would only show the curve screen's default curve: refused, and
    # no picture is written.
    for routine in performance test; do
      last_args="plot --routine $routine -o curve.png COMPR.VX"
      run plot --routine $routine -o curve.png COMPR.VX
      expect_rc 1
      [[ $(cat err) == "velox: no performance curve in COMPR.VX" ]] || fail "velox $last_args: stderr: $(cat err)"
      [[ -s out ]] && fail "velox $last_args: wrote to standard output"
      [[ -e curve.png ]] && fail "velox $last_args: wrote curve.png"
    done
    ;;
  plot_to_standard_output)
    # -o - is standard output, the same picture as the file; no file named "-".
    run plot --routine performance -o file.png PERF.VX
    expect_rc 0
    last_args="plot --routine performance -o - PERF.VX"
    run plot --routine performance -o - PERF.VX
    expect_rc 0
    [[ -s err ]] && fail "velox $last_args: stderr: $(cat err)"
    cmp -s out file.png || fail "velox $last_args: standard output is not the picture of -o file.png"
    [[ -e ./- ]] && fail "velox $last_args: wrote a file named -"
    last_args="plot --routine performance -o - PERF.VX >/dev/full"
    "$velox" plot --routine performance -o - PERF.VX >/dev/full 2>err
    rc=$?
    expect_rc 1
    [[ $(cat err) == "velox: standard output: the results could not be written" ]] ||
      fail "velox $last_args: stderr: $(cat err)"
    ;;

  export_import)
    # The whole case as JSON, in the record's names (a case with curves: the golden file
    # shows the schema); export then import gives the file back byte for byte, for every
    # case the loader takes and for cases with design and test results saved.
    check 0 export_PERF.json export PERF.VX
    last_args="export DAMAGED.VX"
    run export DAMAGED.VX
    expect_rc 1
    [[ $(cat err) == 'velox: DAMAGED.VX: line 26: "5x9.69" is not a number: damaged data file (error 90)' ]] ||
      fail "velox export DAMAGED.VX: stderr: $(cat err)"
    [[ -s out ]] && fail "velox export DAMAGED.VX wrote: $(head -3 out)"
    run design --save COMPR.VX HIGH.VX MIXED.VX
    run test --save FIELD.VX
    mkdir again
    for f in *.VX; do
      [[ $f == DAMAGED.VX ]] && continue
      last_args="export $f | import"
      run export "$f"
      expect_rc 0
      mv out "$f.json"
      (cd again && "$velox" import "../$f.json" "$f" >../out 2>../err)
      rc=$?
      expect_rc 0
      [[ -s err ]] && fail "velox import $f.json $f: stderr: $(cat err)"
      cmp -s "$f" "again/$f" || fail "export and import of $f did not give its bytes"
    done
    # The named forms make the bytes of the file's forms.
    zeros=$(printf ',0%.0s' {1..19})
    echo '{"company": "N", "volPercent": [80, 20'"$zeros"'], "inletTempR": 539.69, "flowUnits": "2",
      "gasDataMode": "2", "stageChoice": "A", "interstageTempR": 559.69}' >file.json
    echo '{"company": "N", "volPercent": {"methane": 80, "ETHANE": 20}, "inletTempF": 80,
      "flowUnits": "LB/MIN", "gasDataMode": "composition", "stageChoice": "auto",
      "interstageTempF": 100}' >named.json
    for form in file named; do
      last_args="import $form.json"
      run import $form.json "$form.VX"
      expect_rc 0
    done
    tail -n +2 file.VX >file.rest
    tail -n +2 named.VX >named.rest
    cmp -s file.rest named.rest || fail "the named forms did not make the file's bytes: $(diff file.rest named.rest)"
    echo '{"stageChoice": 3, "flowUnits": null}' >named.json
    run import named.json NAMED.VX
    expect_rc 0
    run export NAMED.VX
    grep -q '"stageChoice": "3",' out || fail "stageChoice 3 is not \"3\": $(grep stageChoice out)"
    grep -q '"stageDischACFM": \[' HIGH.VX.json || fail "no stage table in the export of HIGH.VX"
    grep -A1 '"stageDischACFM": \[' HIGH.VX.json | grep -q '[1-9]' || fail "an empty stage table in the export of HIGH.VX"
    ;;
  import_refused)
    # What the loader refuses is refused, named by its JSON path, and nothing is written.
    run export PERF.VX
    mv out perf.json
    cp PERF.VX OLD.VX
    before=$(fingerprint | grep -v ' ./bad.json$')
    while IFS='|' read -r from to error; do
      sed "s/$from/$to/" perf.json >bad.json
      cmp -s bad.json perf.json && fail "the edit $from -> $to changed nothing"
      last_args="import bad.json ($from -> $to) OLD.VX"
      run import bad.json OLD.VX
      expect_rc 1
      [[ $(cat err) == "velox: bad.json: $error: damaged data file (error 90)" ]] ||
        fail "velox $last_args: stderr: $(cat err)"
      [[ $(fingerprint | grep -v ' ./bad.json$') == "$before" ]] || fail "velox $last_args changed a file"
    done <<'EDITS'
"inletPressure": 0.0|"inletPressure": -1|$.inletPressure: a negative input (0 to 9999.99)
"inletPressure": 0.0|"inletPressure": 1e308|$.inletPressure: 1E+308 is more than its field holds (0 to 9999.99)
"inletPressure": 0.0|"inletPressure": 1e400|$.inletPressure: 1e400 is too large a number
"inletFlow": 0.0|"inletFlow": 1000000|$.inletFlow: 1000000 is more than its field holds (0 to 999999.99)
"actualSpeed": 6000.0|"actualSpeed": 100000|$.actualSpeed: 100000 is more than its field holds (0 to 99999.99)
"inletTempR": 0.0|"inletTempF": 60, "inletTempR": 519.69|$.inletTempF: inletTempR is the same input
"flowUnits": ""|"flowUnits": "4"|$.flowUnits: flow units "4" is not one of ICFM, lb/min, SCFM (1, 2, 3 in the file)
"stageChoice": ""|"stageChoice": 5|$.stageChoice: stage choice 5 is not one of 1, 2, 3, 4, auto (A in the file)
"company": "ACME COMPRESSORS"|"company": "A", "company": "B"|$.company: the key is given twice
"company": "ACME COMPRESSORS"|"company": "€uro"|$.company: U+20AC (€) is not a character of code page 437
"company": "ACME COMPRESSORS"|"company": "😀"|$.company: U+1F600 (😀) is not a character of code page 437
"company": "ACME COMPRESSORS"|"company": "x→y"|$.company: U+2192 (→) is a control character of code page 437, which a case file cannot hold
"company": "ACME COMPRESSORS"|"company": "say \\"hi\\""|$.company: U+0022 (") is a double quote, which a case file cannot hold
"company": "ACME COMPRESSORS"|"company": "a\\u0000b"|$.company: U+0000 is a control character, which a case file cannot hold
"company": "ACME COMPRESSORS"|"company": "a\\tb"|$.company: U+0009 is a control character, which a case file cannot hold
"engineer": "J. SMITH"|"engineer": "a\\nb"|$.engineer: U+000A is a control character, which a case file cannot hold
"engineer": "J. SMITH"|"engineer": "a\\fb\\rc"|$.engineer: U+000C is a control character, which a case file cannot hold
"volPercent": \[|"volPercent": {"NOSUCHGAS": 100}, "x": \[|$.volPercent.NOSUCHGAS: no gas of that name in the gas database
"company": "ACME COMPRESSORS"|"company": "ACME COMPRESSORS OF THE NORTH"|$.company: a text longer than 25 characters
"curvePointCount": 3|"curvePointCount": 11|$.curvePointCount: 11 curve points, 0 to 10 allowed
"curvePointCount": 3|"curvePointCount": 2|$.designCurve: 3 rows for 2 curve points
"curvePointCount": 3|"curvePointCount": 2.5|$.curvePointCount: not a whole number
"actualSpeed": 6000.0|"actualSpeed": "fast"|$.actualSpeed: not a number
"actualSpeed": 6000.0|"actualSped": 6000.0|$.actualSped: no field of a case
EDITS
    # A negative curve pressure, by its row and column.
    tr -d ' \n' <perf.json | sed 's/"designCurve":\[\[\([0-9.]*\),/"designCurve":[[\1,-/' >bad.json
    run import bad.json OLD.VX
    expect_rc 1
    [[ $(cat err) == 'velox: bad.json: $.designCurve[0][1]: a negative curve pressure: damaged data file (error 90)' ]] ||
      fail "velox import (negative curve pressure): stderr: $(cat err)"
    echo '{"inletPressure": ' >bad.json
    run import bad.json OLD.VX
    expect_rc 1
    grep -q "^velox: bad.json: not JSON (at byte [0-9]*): damaged data file (error 90)$" err ||
      fail "velox import (no JSON): stderr: $(cat err)"
    # Never over the gas database, also not through a link; only under a case name.
    ln -s VELOX4.DTA GASES.VX
    before=$(fingerprint | grep -v ' ./bad.json$')
    usage_error import perf.json GASES.VX
    grep -q "names the gas database" err || fail "stderr: $(cat err)"
    usage_error import perf.json PERFORMANCE.VX
    usage_error import perf.json perf.txt
    [[ $(fingerprint | grep -v ' ./bad.json$') == "$before" ]] || fail "a refused import changed a file"
    ;;
  set_inputs)
    # --set changes one input for the run as if typed; 0 takes the default as a 0 in the
    # file does; nothing is written without --save.
    before=$(fingerprint)
    check 0 set_design.csv design --csv COMPR.VX MIXED.VX --set outletPressure=250 --set stageChoice=3
    check 0 set_performance.txt performance PERF.VX --set actualSpeed=6500 --set actualInletTF=90
    check 0 set_sweep.csv sweep COMPR.VX --set inletFlow=5000 --vary outletPressure=100:300:100 --csv
    check 0 set_report.txt report --routine design COMPR.VX --set polytropicEff=80
    [[ $(fingerprint) == "$before" ]] || fail "--set without --save changed a file"
    run export COMPR.VX
    sed 's/"outletPressure": 100.0/"outletPressure": 0/; s/"polytropicEff": 74.0/"polytropicEff": 0/' out >zero.json
    cmp -s out zero.json && fail "zero.json is the case as it was"
    mkdir zero && (cd zero && "$velox" import ../zero.json COMPR.VX)
    (cd zero && "$velox" design --csv COMPR.VX --gas-database ../VELOX4.DTA >../want 2>/dev/null)
    check 0 set_zero.csv design --csv COMPR.VX --set outletPressure=0 --set polytropicEff=0
    cmp -s out want || fail "--set NAME=0 is not the case with 0 in its file"
    # With --save the set input is in the file.
    run design --save COMPR.VX --set outletPressure=250
    expect_rc 0
    run export COMPR.VX
    grep -q '"outletPressure": 250.0,' out || fail "--save did not keep --set: $(grep outletPressure out)"
    ;;

  set_inputs_si)
    # Under --units si the values of --set are read in SI, as those of --vary are: the same
    # design whether an input is set or swept, and each refusal names the SI range.
    json_value() { python3 -c "import json,sys; print(json.load(open('out'))[0]$1)"; }
    run design --json --units si COMPR.VX --set inletTemp=15 --set outletPressure=700
    expect_rc 0
    [[ $(json_value '["inputs"]["inletTemp_C"]') == 15.0 ]] || fail "inletTemp=15 in SI: $(json_value '["inputs"]')"
    [[ $(json_value '["inputs"]["outletPressure_kPa"]') == 700.0 ]] ||
      fail "outletPressure=700 in SI: $(json_value '["inputs"]')"
    run design --json --units si COMPR.VX --set flowUnits=2 --set inletFlow=5
    expect_rc 0
    [[ $(json_value '["results"]["massFlow_kg_s"]') == 5.0 ]] ||
      fail "inletFlow=5 kg/s: $(json_value '["results"]')"
    # One point set, the other swept: the same results.
    run sweep COMPR.VX --csv --units si --set outletPressure=700 --vary inletTemp=15:15:1
    cut -d, -f2- out >set.csv
    run sweep COMPR.VX --csv --units si --set inletTemp=15 --vary outletPressure=700:700:1
    cut -d, -f2- out >varied.csv
    [[ $(wc -l <set.csv) == 2 ]] || fail "sweep of one point: $(cat set.csv)"
    cmp -s set.csv varied.csv || fail "--set and --vary differ under SI: $(cat set.csv varied.csv)"
    run sweep COMPR.VX --csv --units si --set flowUnits=2 --vary inletFlow=5:5:1
    [[ $(sed -n 2p out | cut -d, -f1,2,6) == 5,kg/s,5 ]] || fail "inletFlow=5:5:1 kg/s: $(cat out)"
    # The refusals: the range in SI, the kg/s range of a kg/s case, every spelling of a set
    # input the sweep varies, a number too large for a double.
    usage_error design --units si --set outletPressure=68947.6 COMPR.VX
    grep -qx "velox: --set outletPressure=68947.6: outletPressure takes 0 to 68947.5 kPa" err ||
      fail "stderr: $(cat err)"
    usage_error sweep COMPR.VX --units si --set flowUnits=2 --vary inletFlow=99999999:99999999:1
    grep -qx "velox: --vary inletFlow=99999999:99999999:1: inletFlow takes 0 to 7559.87 kg/s" err ||
      fail "stderr: $(cat err)"
    for pair in "inletTempF=50:60:10 inletTemp=100" "inletTemp=50:60:10 inletTempF=100" \
      "interstageTempF=50:60:10 interstageTemp=100"; do
      read -r vary set <<<"$pair"
      usage_error sweep COMPR.VX --vary "$vary" --set "$set"
      grep -q "^velox: --set $set: .* the sweep varies it" err || fail "--vary $vary --set $set: $(cat err)"
    done
    usage_error sweep COMPR.VX --vary inletTempF=50:60:10 --vary inletTemp=1:2:1
    usage_error design --set inletPressure=1e400 COMPR.VX
    grep -qx "velox: --set inletPressure=1e400: inletPressure takes 0 to 9999.99 psia" err ||
      fail "stderr: $(cat err)"
    # The inlet flow in a standard flow unit: SCFM at 14.7 psia and 520 R, the case's flow
    # units SCFM; the ISO 13443 standard cubic metre is 0.23 % more gas.
    for pair in "25MMSCFD 17361.11" "700000Sm3/d 17166.85" "700000Sm3/d-ISO 17206.13"; do
      read -r flow scfm <<<"$pair"
      run design --json COMPR.VX --set "inletFlow=$flow"
      expect_rc 0
      [[ $(python3 -c "import json; i = json.load(open('out'))[0]['inputs']; print(f\"{i['inletFlow']:.2f} {i['inletFlowUnits']}\")") == "$scfm SCFM" ]] ||
        fail "inletFlow=$flow: $(grep -A1 '"inletFlow"' out)"
    done
    usage_error design --set inletFlow=1440MMSCFD COMPR.VX
    grep -qx "velox: --set inletFlow=1440MMSCFD: inletFlow takes 0 to 1439.99 MMSCFD" err ||
      fail "stderr: $(cat err)"
    # A flow that one case's flow units cannot hold fails that case, not the run.
    last_args="design --units si --set inletFlow=8000 --csv MIXED.VX COMPR.VX"
    run design --units si --set inletFlow=8000 --csv MIXED.VX COMPR.VX
    expect_rc 1
    [[ $(cat err) == "velox: MIXED.VX: --set inletFlow=8000: inletFlow takes 0 to 7559.87 kg/s" ]] ||
      fail "stderr: $(cat err)"
    grep -q "^COMPR.VX,.*,8000,m3/h," out || fail "COMPR.VX (m3/h) not computed: $(cat out)"
    ;;
  sweep_jobs)
    # Four threads write the bytes of one, in every form, failing points included.
    for form in --csv --json ""; do
      args="sweep COMPR.VX --vary outletPressure=100:9000:10 --vary inletTempF=40:100:20 $form"
      # shellcheck disable=SC2086
      "$velox" $args --jobs 1 >one 2>one.err
      one_rc=$?
      # shellcheck disable=SC2086
      "$velox" $args --jobs 4 >four 2>four.err
      four_rc=$?
      [[ $one_rc == 1 && $four_rc == 1 ]] || fail "velox $args: exit status $one_rc and $four_rc"
      [[ $(wc -l <one) -gt 3000 ]] || fail "velox $args --jobs 1: $(wc -l <one) lines"
      cmp -s one four || fail "velox $args: --jobs 4 is not the output of --jobs 1"
      cmp -s one.err four.err || fail "velox $args: --jobs 4 says $(cat four.err)"
    done
    usage_error sweep COMPR.VX --vary outletPressure=100:200:10 --jobs 0
    usage_error sweep COMPR.VX --vary outletPressure=100:200:10 --jobs many
    ;;
  sweep_interrupt)
    # Ctrl-C stops a sweep after whole rows: the CSV ends with a whole row, the JSON array is
    # closed, the stop is named, and the program ends by SIGINT. Job control, so that the
    # background sweep hears SIGINT as a foreground one would.
    set -m
    for form in csv json; do
      "$velox" sweep COMPR.VX --vary outletPressure=100:9999:0.0001 --jobs 2 --$form \
        >grid.$form 2>err &
      pid=$!
      for _ in $(seq 600); do
        [[ -s grid.$form ]] && break
        sleep 0.05
      done
      kill -INT "$pid"
      wait "$pid"
      rc=$?
      last_args="sweep --$form, then SIGINT"
      expect_rc 130
      grep -qx "velox: COMPR.VX: interrupted after [0-9]* of 98990001 points" err ||
        fail "velox $last_args: stderr: $(cat err)"
      [[ $(tail -c 1 grid.$form | od -An -c | tr -d ' ') == '\n' ]] || fail "$form: the last row is cut"
      if [[ $form == csv ]]; then
        rows=$(($(wc -l <grid.csv) - 1))
        [[ $rows -gt 0 ]] || fail "no row before the stop"
        grep -q "interrupted after $rows of" err || fail "$rows rows written, stderr: $(cat err)"
        # Every row has the header's fields.
        awk -F, 'NR == 1 {n = NF} NF != n {bad = 1} END {exit bad}' grid.csv || fail "a cut CSV row"
      else
        [[ $(tail -c 3 grid.json | od -An -c | tr -d ' ') == '\n]\n' ]] || fail "the JSON array is not closed"
      fi
    done
    set +m
    ;;
  sweep_without_resources)
    # Under an address-space limit not every thread or allocation can be had: the sweep runs
    # on the threads that could be started and says so, or ends with error 7 after whole rows;
    # it never aborts. (The sanitizers' shadow memory does not fit under such a limit.)
    # (ldd's whole output is read before it is searched: grep -q ending a pipe early would
    # end ldd by SIGPIPE, and pipefail would then take the sanitizer build for a plain one.)
    libraries=$(ldd "$velox" 2>/dev/null)
    if [[ $libraries == *libasan* ]]; then exit 0; fi
    "$velox" sweep COMPR.VX --vary outletPressure=100:1000:0.01 --csv --jobs 1 >one
    for limit in 250000 300000 350000 400000 450000 500000; do
      (
        ulimit -v $limit
        exec "$velox" sweep COMPR.VX --vary outletPressure=100:1000:0.01 --csv --jobs 45 >grid 2>err
      )
      rc=$?
      last_args="sweep --jobs 45 under ulimit -v $limit"
      grep -v -x "velox: sweep: [0-9]* of 45 threads could be started; the points are computed on [0-9]*" err |
        grep -v -x "velox: COMPR.VX: the sweep stopped after [0-9]* of 90001 points: out of memory (error 7 at 6500)" >other
      [[ -s other ]] && fail "velox $last_args: stderr: $(cat err)"
      if [[ $rc == 0 ]]; then
        cmp -s grid one || fail "velox $last_args: not the rows of one job"
      elif [[ $rc == 1 ]]; then
        grep -q "out of memory (error 7 at 6500)" err || fail "velox $last_args: stderr: $(cat err)"
        cmp -s grid <(head -c "$(wc -c <grid)" one) || fail "velox $last_args: not the first rows"
        [[ ! -s grid || $(tail -c 1 grid | od -An -c | tr -d ' ') == '\n' ]] || fail "velox $last_args: a cut row"
      else
        fail "velox $last_args: exit status $rc, stderr: $(cat err)"
      fi
    done
    ;;
  map_sweep_without_resources)
    # A map sweep, as a design sweep, runs on the threads that could be started and says so,
    # or ends with error 7 after whole rows; it never aborts.
    libraries=$(ldd "$velox" 2>/dev/null)
    if [[ $libraries == *libasan* ]]; then exit 0; fi
    "$velox" map ngmap.json --vary speed=8000:10000:0.1 --flow 3000 --csv --jobs 1 >one
    fewer=0
    for limit in 200000 250000 300000 350000 400000 450000 500000; do
      (
        ulimit -v $limit
        exec "$velox" map ngmap.json --vary speed=8000:10000:0.1 --flow 3000 --csv --jobs 45 >grid 2>err
      )
      rc=$?
      last_args="map --vary --jobs 45 under ulimit -v $limit"
      grep -q -x "velox: sweep: [0-9]* of 45 threads could be started; the points are computed on [0-9]*" err &&
        fewer=$((fewer + 1))
      grep -v -x "velox: sweep: [0-9]* of 45 threads could be started; the points are computed on [0-9]*" err |
        grep -v -x "velox: ngmap.json: the sweep stopped after [0-9]* of 20001 points: out of memory (error 7 at 6500)" >other
      [[ -s other ]] && fail "velox $last_args: stderr: $(cat err)"
      if [[ $rc == 0 ]]; then
        cmp -s grid one || fail "velox $last_args: not the rows of one job"
      elif [[ $rc == 1 ]]; then
        grep -q "out of memory (error 7 at 6500)" err || fail "velox $last_args: stderr: $(cat err)"
        cmp -s grid <(head -c "$(wc -c <grid)" one) || fail "velox $last_args: not the first rows"
        [[ ! -s grid || $(tail -c 1 grid | od -An -c | tr -d ' ') == '\n' ]] || fail "velox $last_args: a cut row"
      else
        fail "velox $last_args: exit status $rc, stderr: $(cat err)"
      fi
    done
    [[ $fewer -gt 0 ]] || fail "velox map --vary --jobs 45: no limit left fewer threads to start, or it was not said"
    ;;
  map_lines) check 0 map_lines.txt map ngmap.json ;;
  map_lines_json) check 0 map_lines.json map ngmap.json --json --units si ;;
  map_point)
    # The point at a speed and a flow, its warnings on standard error in the table.
    check 0 map_point.json map ngmap.json --speed 9500 --flow 2400 --json
    run map ngmap.json --speed 9500 --flow 2400
    expect_rc 0
    grep -qx "warning: near surge: the surge margin of 5 % is within the 10 % control margin at 9500 rpm" err ||
      fail "velox map: stderr: $(cat err)"
    ;;
  map_point_given)
    # The mass flow and the discharge pressure of a point give it back; SI input, SI output.
    run map ngmap.json --speed 9500 --flow 6000 --csv --units si
    expect_rc 0
    flow=$(tail -1 out | cut -d, -f2) mass=$(tail -1 out | cut -d, -f3) pd=$(tail -1 out | cut -d, -f6)
    for args in "--mass-flow $mass" "--discharge-pressure $pd"; do
      last_args="map ngmap.json --speed 9500 $args --units si --csv"
      run map ngmap.json --speed 9500 $args --units si --csv
      expect_rc 0
      python3 - "$flow" "$(tail -1 out | cut -d, -f2)" <<'PY' || fail "velox $last_args: flow $(tail -1 out | cut -d, -f2), not $flow"
import sys
a, b = map(float, sys.argv[1:])
sys.exit(0 if abs(a - b) <= 1e-6 * a else 1)
PY
    done
    ;;
  map_csv_form)
    # The CSV form of a map is the same map as its JSON form.
    for args in "" "--speed 9100 --flow 3300 --json" "--speed-for --flow 3000 --discharge-pressure 700 --json"; do
      last_args="map ngmap.* $args"
      "$velox" map ngmap.json $args >a.out 2>&1
      "$velox" map ngmap.csv $args >b.out 2>&1
      cmp -s a.out b.out || fail "velox map $args: the CSV map differs: $(diff a.out b.out | head -5)"
    done
    ;;
  map_speed_for) check 0 map_speed_for.json map ngmap.json --speed-for --flow 3000 --discharge-pressure 700 --json ;;
  map_real_gas) check 0 map_real_gas.json map ngmap.json --speed 9500 --flow 3000 --method gerg-2008 --path multistep --json ;;
  map_sweep)
    check 0 map_sweep.csv map ngmap.json --speed 9000 --vary flow=2000:4200:400 --csv
    check 0 map_sweep.json map ngmap.json --vary speed=8000:10000:1000 --discharge-pressure 650 --json --units si
    # The rows are the same on one thread and on many.
    "$velox" map ngmap.json --vary speed=8000:10000:1 --flow 3000 --csv --jobs 1 >one
    "$velox" map ngmap.json --vary speed=8000:10000:1 --flow 3000 --csv --jobs 7 >many
    cmp -s one many || fail "velox map --vary: the rows depend on --jobs"
    [[ $(wc -l <one) == 2002 ]] || fail "velox map --vary speed=8000:10000:1: $(wc -l <one) lines"
    ;;
  map_method_names)
    # Every front end takes and says the same names of method and path: what design refuses,
    # map refuses in the same words; what design takes, map takes and says back.
    for pair in "standard:" "standard:standard" "peng-robinson:" "peng-robinson:multistep" "gerg-2008:schultz"; do
      method=${pair%%:*} path=${pair#*:}
      last_args="map ngmap.json --speed 9500 --flow 3000 --method $method ${path:+--path $path} --json"
      run map ngmap.json --speed 9500 --flow 3000 --method "$method" ${path:+--path "$path"} --json
      expect_rc 0
      python3 -c 'import json, sys; j = json.load(open("out"))[0]; sys.exit(j["method"] != sys.argv[1] or j["path"] != sys.argv[2])' \
        "$method" "${path:-$([[ $method == standard ]] && echo standard || echo schultz)}" ||
        fail "velox $last_args: $(head -c 300 out)"
    done
    for pair in "ideal-gas:" "Peng-Robinson:" "STANDARD:" "standard:schultz" "standard:ideal-gas" \
      "peng-robinson:standard" "gerg-2008:Multistep"; do
      method=${pair%%:*} path=${pair#*:}
      usage_error design --method "$method" ${path:+--path "$path"} COMPR.VX
      head -1 err >design.err
      usage_error map ngmap.json --speed 9500 --flow 3000 --method "$method" ${path:+--path "$path"}
      head -1 err | cmp -s - design.err || fail "velox $last_args: $(head -1 err), design: $(cat design.err)"
    done
    # The equation of state of velox state is named by the same letters.
    usage_error state --gas METHANE=100 --temp 60 --pressure 100 --method GERG-2008
    ;;
  map_schema)
    # The delivered maps are what the map file's schema describes.
    python3 "$src/tests/cli/validate_json.py" "$src/data/velox-map.schema.json" ngmap.json ||
      fail "ngmap.json does not match data/velox-map.schema.json"
    ;;
  map_refused)
    # A map that cannot be used is named by the place of its fault, JSON path or CSV line.
    bad() {
      local file=$1 want=$2
      last_args="map $file"
      run map "$file"
      expect_rc 1
      grep -qxF "velox: $file: $want" err || fail "velox map $file: stderr: $(cat err), expected: $want"
    }
    python3 - <<'PY'
import json
m = json.load(open("ngmap.json"))
def write(name, change):
    d = json.loads(json.dumps(m))
    change(d)
    json.dump(d, open(name, "w"))
write("head.json", lambda d: d["lines"][1]["head_ft"].__setitem__(2, -5))
write("flows.json", lambda d: d["lines"][0]["flow_ICFM"].__setitem__(3, 2000))
write("gas.json", lambda d: d["gas"].__setitem__("UNOBTAINIUM", 1))
write("key.json", lambda d: d.__setitem__("speed", 1))
write("count.json", lambda d: d["lines"][2]["efficiency_percent"].pop())
write("eff.json", lambda d: d["lines"][2]["efficiency_percent"].__setitem__(0, 176))
write("same.json", lambda d: d["lines"][2].__setitem__("speed_rpm", 8000))
write("nogas.json", lambda d: d.pop("gas"))
PY
    bad head.json "lines[1].head_ft[2]: the head must be above 0"
    bad flows.json "lines[0].flow_ICFM[3]: the flows of a line must rise, from the surge end on"
    bad gas.json "gas.UNOBTAINIUM: no gas UNOBTAINIUM in the component table"
    bad key.json "speed: no such key in a map"
    bad count.json "lines[2].efficiency_percent: 4 efficiencies for 5 flows"
    bad eff.json "lines[2].efficiency_percent[0]: the efficiency must be above 0 and at most 100 %"
    bad same.json "lines[2]: the same speed as lines[0]"
    bad nogas.json "the gas is missing: gas, or molecularWeight and k"
    sed 's/^9000,3060,24790,82$/9000,3060,x,82/' ngmap.csv >row.csv
    bad row.csv 'line 14: the head "x" is no number'
    sed 's/^# suctionTemp_F: 80$/# suctionTemp_R: 540/' ngmap.csv >key.csv
    bad key.csv "line 3: no such key in a map: suctionTemp_R"
    # Every refused JSON map is refused by the schema too, but for the gas's name, the
    # flows' order and the count of a column, which a schema cannot see.
    for f in head.json key.json eff.json nogas.json; do
      python3 "$src/tests/cli/validate_json.py" "$src/data/velox-map.schema.json" $f 2>/dev/null &&
        fail "$f matches data/velox-map.schema.json"
    done
    # Options the engine refuses are named as options.
    last_args="map ngmap.json --speed -5 --flow 3000"
    run map ngmap.json --speed -5 --flow 3000
    expect_rc 2
    grep -qx "velox: --speed: speed must be above 0" err || fail "velox $last_args: stderr: $(cat err)"
    last_args="map ngmap.json --vary speed=9000:8000:100 --flow 3000"
    run map ngmap.json --vary speed=9000:8000:100 --flow 3000
    expect_rc 2
    grep -qx "velox: --vary speed=9000:8000:100: speed: the step points away from TO" err ||
      fail "velox $last_args: stderr: $(cat err)"
    # A sweep takes an input given or varied, and one operating input, the rest refused by both
    # of their names.
    usage_error map ngmap.json --speed 9500 --vary speed=9000:9500:500 --flow 3000
    grep -qx "velox: --vary speed=9000:9500:500: speed is both varied and given: the one or the other" err ||
      fail "velox $last_args: stderr: $(cat err)"
    usage_error map ngmap.json --speed 9500 --vary flow=2000:3000:500 --mass-flow 500
    grep -q "^velox: --vary flow=2000:3000:500: flow is varied and massFlow given" err || fail "velox $last_args: stderr: $(cat err)"
    usage_error map ngmap.json --vary speed=9000:9500:500 --mass-flow 500 --discharge-pressure 700
    grep -q "^velox: --discharge-pressure: dischargePressure and massFlow are both given" err ||
      fail "velox $last_args: stderr: $(cat err)"
    usage_error map ngmap.json --vary speed=9000:9500:500 --flow 3000 --suction-pressure 400 --vary suctionPressure=300:400:50
    ;;
  map_plot)
    # Off a terminal: COLUMNS and LINES (less the prompt's line), no colour; the map and its
    # operating point as braille, its warning on standard error.
    check 0 map_plot.txt map ngmap.json --plot --speed 9500 --flow 3000 --size 100x40
    python3 "$src/tests/cli/braille_check.py" out 100 40 plain 2>check.txt || fail "--size 100x40: $(cat check.txt)"
    while read -r columns lines want_cols want_rows; do
      last_args="map --plot with COLUMNS=$columns LINES=$lines"
      COLUMNS=$columns LINES=$lines "$velox" map ngmap.json --plot >out 2>err
      rc=$?
      expect_rc 0
      python3 "$src/tests/cli/braille_check.py" out "$want_cols" "$want_rows" plain 2>check.txt ||
        fail "velox $last_args: $(cat check.txt)"
    done <<'SIZES'
120 51 120 50
- - 100 40
80 - 80 40
10 5 40 20
SIZES
    env -u COLUMNS -u LINES "$velox" map ngmap.json --plot --speed 9500 --flow 3000 >plain.txt
    COLUMNS=100 LINES=41 "$velox" map ngmap.json --plot --speed 9500 --flow 3000 >sized.txt
    cmp -s plain.txt sized.txt || fail "100 x 40 is not the map of COLUMNS=100 LINES=41"
    grep -q "Operating point: 9500 rpm, 3000 ICFM" plain.txt || fail "no operating point: $(head -5 plain.txt)"
    # On a terminal: its window's size (less the prompt's line), in colour unless TERM is
    # dumb or missing.
    while read -r term mode; do
      last_args="map --plot on a 90 x 30 terminal, TERM=$term"
      python3 "$src/tests/cli/on_terminal.py" 90 30 "$term" tty.txt "$velox" map ngmap.json --plot \
        --speed 9500 --flow 2400 2>err
      rc=$?
      expect_rc 0
      python3 "$src/tests/cli/braille_check.py" tty.txt 90 29 "$mode" 2>check.txt ||
        fail "velox $last_args: $(cat check.txt)"
      grep -qx "warning: near surge: .*" err || fail "velox $last_args: stderr: $(cat err)"
    done <<'TERMS'
xterm-256color colour
dumb plain
- plain
TERMS
    usage_error map ngmap.json --plot --csv
    usage_error map ngmap.json --plot --vary speed=8000:9000:500 --flow 3000
    usage_error map ngmap.json --plot --size 2000x40
    usage_error map ngmap.json --plot -o map.png
    usage_error map ngmap.json --size 100x40
    ;;
  map_picture)
    # The three forms by name or --format, of --size; standard output with -o -.
    check 0 empty.txt map ngmap.json -o map.svg
    python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' map.svg || fail "map.svg is not well-formed"
    grep -q '^<svg [^>]*width="800px" height="800px"' map.svg || fail "map.svg is not 800 x 800"
    check 0 empty.txt map ngmap.json --speed 9500 --flow 3000 --format svg --size 1000x700 -o point.out
    grep -q '^<svg [^>]*width="1000px" height="700px"' point.out || fail "--size 1000x700: $(head -3 point.out)"
    cmp -s map.svg point.out && fail "the operating point changed nothing"
    check 0 empty.txt map ngmap.json --speed 9500 --flow 3000 -o map.pdf
    check_pdf map.pdf
    [[ $(pdf_pages map.pdf) == 1 && $(pdf_paper map.pdf) == "800 x 800" ]] ||
      fail "map.pdf: $(pdf_pages map.pdf) pages of $(pdf_paper map.pdf)"
    pdftotext map.pdf map.txt
    grep -q "Operating point: 9500 rpm, 3000 ICFM" map.txt || fail "map.pdf: no operating point: $(cat map.txt)"
    check 0 empty.txt map ngmap.json --size 640x480 -o map.png
    [[ $(od -An -tx1 -j16 -N8 map.png | tr -d ' \n') == 00000280000001e0 ]] || fail "map.png is not 640 x 480"
    run map ngmap.json --size 640x480 -o -
    expect_rc 0
    cmp -s out map.png || fail "-o -: not the picture of -o map.png"
    [[ -e ./- ]] && fail "-o - wrote a file named -"
    # Never over a case file, the gas database or the map itself.
    before=$(fingerprint)
    for target in PERF.VX velox4.dta ngmap.json; do
      usage_error map ngmap.json -o "$target"
      [[ $(fingerprint) == "$before" ]] || fail "-o $target wrote a file"
    done
    usage_error map ngmap.json -o map.png --size 10x10
    usage_error map ngmap.json -o map.png --json
    usage_error map ngmap.json --format svg
    ;;
  map_pdf)
    # The report: the map's page, then the operating point's figures as velox map prints them,
    # each page under the map's title block and numbered.
    check 0 empty.txt map ngmap.json --speed 9500 --flow 3000 --method peng-robinson --pdf --paper a4 -o map.pdf
    check_pdf map.pdf
    [[ $(pdf_pages map.pdf) == 2 && $(pdf_paper map.pdf) == "595.276 x 841.89" ]] ||
      fail "map.pdf: $(pdf_pages map.pdf) pages of $(pdf_paper map.pdf)"
    "$velox" map ngmap.json --speed 9500 --flow 3000 --method peng-robinson >point.txt
    pdftotext -layout -f 2 -l 2 map.pdf page2.txt
    python3 - point.txt page2.txt <<'PY' || fail "page 2 is not the point's figures: $(cat page2.txt)"
import sys
point, page = ([l.split() for l in open(f).read().splitlines() if l.strip()] for f in sys.argv[1:])
sys.exit(any(words not in page for words in point))
PY
    for page in 1 2; do
      pdftotext -layout -f $page -l $page map.pdf title.txt
      for text in "Natural gas export compressor, 3 speed lines" "Map file: ngmap.json" "page $page of 2"; do
        grep -q "$text" title.txt || fail "page $page: no \"$text\": $(head -3 title.txt)"
      done
    done
    # The warnings of the point are on its page too; the same report on standard output.
    run map ngmap.json --speed 9500 --flow 2400 --pdf -o -
    expect_rc 0
    grep -qx "warning: near surge: .*" err || fail "stderr: $(cat err)"
    pdftotext -f 2 -l 2 out warned.txt
    grep -q "warning: near surge" warned.txt || fail "page 2 has no warning: $(cat warned.txt)"
    # Without a point the map's page alone; a case's map names the case and its efficiency.
    check 0 empty.txt map ngmap.json --pdf -o lines.pdf
    [[ $(pdf_pages lines.pdf) == 1 ]] || fail "lines.pdf: $(pdf_pages lines.pdf) pages"
    check 0 empty.txt map --from-case SPEED.VX --efficiency 78 --speed 6300 --flow 12000 --pdf -o case.pdf
    check_pdf case.pdf
    pdftotext -layout -f 1 -l 1 case.pdf case.txt
    grep -q "Case: SPEED.VX, its performance curve at a polytropic efficiency of 78 %" case.txt ||
      fail "case.pdf: $(head -3 case.txt)"
    usage_error map ngmap.json --pdf
    usage_error map ngmap.json --pdf --format svg -o x.pdf
    usage_error map ngmap.json --paper a4 -o x.png
    usage_error map ngmap.json --pdf --size 400x400 -o x.pdf
    [[ -e x.pdf || -e x.png ]] && fail "a usage error wrote a file"
    ;;
  map_from_case)
    # The design curve at the design speed; at another actual speed the converted curve too.
    # PERF.VX and SPEED.VX are the worked conversion: design heads 54348.7, 51140.7 and
    # 46101.9 ft, at 6600 rpm 65761.9, 61880.3 and 55783.3 ft.
    check 0 map_from_case.txt map --from-case PERF.VX --efficiency 78
    check 0 map_from_case.csv map --from-case SPEED.VX --efficiency 78 --csv
    python3 - out <<'PY' || fail "the heads are not those of the worked conversion: $(cat out)"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
want = {(6000.0, 10000.0): 54348.7, (6000.0, 12000.0): 51140.7, (6000.0, 14000.0): 46101.9,
        (6600.0, 10000.0): 65761.9, (6600.0, 12000.0): 61880.3, (6600.0, 14000.0): 55783.3}
got = {(float(r["speed_rpm"]), float(r["inletFlow_ICFM"])): float(r["head_ft"]) for r in rows}
sys.exit(set(got) != set(want) or any(abs(got[k] - want[k]) > 0.05 for k in want)
         or any(float(r["polytropicEff_percent"]) != 78 for r in rows))
PY
    check 0 map_from_case.json map --from-case SPEED.VX --efficiency 78 --speed 6300 --flow 12000 --json
    # The map's own operating point at a line's speed and flow is that point of the curve.
    run map --from-case SPEED.VX --efficiency 78 --speed 6600 --flow 12000 --csv
    python3 -c 'import csv, sys; r = next(csv.DictReader(open("out"))); sys.exit(abs(float(r["head_ft"]) - 61880.3) > 0.05)' ||
      fail "the point at 6600 rpm and 12000 ICFM: $(cat out)"
    last_args="map --from-case COMPR.VX --efficiency 78"
    run map --from-case COMPR.VX --efficiency 78
    expect_rc 1
    [[ $(cat err) == "velox: COMPR.VX: no performance curve in the case" ]] || fail "stderr: $(cat err)"
    last_args="map --from-case NONE.VX --efficiency 78"
    run map --from-case NONE.VX --efficiency 78
    expect_rc 1
    grep -q "^velox: NONE.VX: " err || fail "stderr: $(cat err)"
    usage_error map --from-case PERF.VX
    usage_error map --from-case PERF.VX --efficiency 0
    usage_error map --from-case PERF.VX --efficiency 101
    usage_error map ngmap.json --from-case PERF.VX --efficiency 78
    usage_error map ngmap.json --efficiency 78
    usage_error map
    ;;
  map_sweep_interrupt)
    # Ctrl-C stops a map sweep after whole rows, as it stops a design sweep.
    set -m
    for form in csv json; do
      "$velox" map ngmap.json --vary speed=8000:10000:0.0001 --flow 3000 --jobs 2 --$form >grid.$form 2>err &
      pid=$!
      for _ in $(seq 600); do
        [[ -s grid.$form ]] && break
        sleep 0.05
      done
      kill -INT "$pid"
      wait "$pid"
      rc=$?
      last_args="map --vary --$form, then SIGINT"
      expect_rc 130
      grep -qx "velox: ngmap.json: interrupted after [0-9]* of 20000001 points" err ||
        fail "velox $last_args: stderr: $(cat err)"
      [[ $(tail -c 1 grid.$form | od -An -c | tr -d ' ') == '\n' ]] || fail "$form: the last row is cut"
      if [[ $form == csv ]]; then
        rows=$(($(wc -l <grid.csv) - 1))
        [[ $rows -gt 0 ]] || fail "no row before the stop"
        grep -q "interrupted after $rows of" err || fail "$rows rows written, stderr: $(cat err)"
        awk -F, 'NR == 1 {n = NF} NF != n {bad = 1} END {exit bad}' grid.csv || fail "a cut CSV row"
      else
        [[ $(tail -c 3 grid.json | od -An -c | tr -d ' ') == '\n]\n' ]] || fail "the JSON array is not closed"
        python3 -c 'import json, sys; json.load(open(sys.argv[1]))' grid.json || fail "grid.json is no JSON"
      fi
    done
    set +m
    ;;
  state_table) check 0 state.txt state --gas METHANE=90 --gas ETHANE=10 --temp 60 --pressure 1000 ;;
  state_grid_csv)
    # The temperatures outermost, the pressures inner; a natural gas in and out of its
    # phase envelope.
    check 0 state_grid.csv state --gas methane=85 --gas ethane=7 --gas propane=4 \
      --gas n-butane=2 --gas n-pentane=1 --gas nitrogen=1 --temp -40:80:40 \
      --pressure 100:6100:2000 --csv
    [[ $(wc -l <out) == 17 ]] || fail "not 4 x 4 rows and a header: $(wc -l <out)"
    ;;
  state_json_si)
    # Methane at the ISO 6976 reference conditions (15 C, 101.325 kPa): Z = 0.9980.
    check 0 state_si.json state --gas METHANE=1 --temp 15 --pressure 101.325 --units si \
      --method gerg-2008 --json
    python3 -c 'import json, sys; z = json.load(open("out"))[0]["Z"]; sys.exit(abs(z - 0.9980) > 1e-4)' ||
      fail "methane's Z at 15 C and 101.325 kPa is not 0.9980: $(cat out)"
    ;;
  state_added_gas)
    # A gas added to the database is estimated (Peng-Robinson only), with a line that says so.
    { printf '22\r\n'; tail -n +2 VELOX4.DTA; printf '"REFRIGERANT X"\r\n"C2H2F4"\r\n102.03\r\n588.8\r\n673.7\r\n1.12\r\n'; } >new.dta
    mv new.dta VELOX4.DTA
    last_args="state --gas refrigerant x=20"
    run state --gas "refrigerant x=20" --gas METHANE=80 --temp 100 --pressure 200 --json
    expect_rc 0
    valid_json out
    grep -q '"phase":"vapour"' out || fail "no vapour state: $(cat out)"
    [[ $(cat err) == "velox: state: REFRIGERANT X is estimated from its molecular weight, critical point and k (acentric factor 0, Cp constant)" ]] ||
      fail "stderr: $(cat err)"
    usage_error state --gas "refrigerant x=20" --gas METHANE=80 --temp 100 --pressure 200 --method gerg-2008
    grep -q "^velox: --method gerg-2008: REFRIGERANT X has no GERG-2008 component$" err || fail "stderr: $(cat err)"
    ;;
  state_usage_errors)
    usage_error state --temp 60 --pressure 100
    usage_error state --gas METHANE --temp 60 --pressure 100
    grep -q '^velox: --gas METHANE: expected NAME=AMOUNT with a number$' err || fail "stderr: $(cat err)"
    usage_error state --gas UNOBTAINIUM=1 --temp 60 --pressure 100
    grep -q '^velox: --gas: no gas named UNOBTAINIUM in the gas database$' err || fail "stderr: $(cat err)"
    usage_error state --gas METHANE=-1 --temp 60 --pressure 100
    usage_error state --gas METHANE=1 --temp -460 --pressure 100
    grep -q '^velox: --temp -460: a temperature above absolute zero (-459.67 F)$' err || fail "stderr: $(cat err)"
    usage_error state --gas METHANE=1 --temp 60 --pressure 0:100:50
    grep -q '^velox: --pressure 0:100:50: an absolute pressure above 0$' err || fail "stderr: $(cat err)"
    usage_error state --gas METHANE=1 --temp 60:0:10 --pressure 100
    grep -q '^velox: --temp 60:0:10: the step of temp must lead from 60 to 0$' err || fail "stderr: $(cat err)"
    usage_error state --gas METHANE=1 --temp 60:70 --pressure 100
    usage_error state --gas METHANE=1 --temp 60 --pressure 100 --method srk
    usage_error state --gas ETHYLENE=1 --temp 60 --pressure 100 --method gerg-2008
    usage_error state --gas METHANE=1 --temp 60 --pressure 100 --csv --json
    ;;
  test_similarity)
    # With the machine's geometry the test is judged: the points as without it, then each
    # case's judgement; in CSV each point's columns as without it and the judgement's after.
    geometry=(--tip-diameter 24 --impellers 8 --tip-width 1.1 --viscosity 0.0108,0.0112)
    check 0 test_similarity.txt test "${geometry[@]}" --discharge-temperature 392,374,347 FIELD.VX
    head -5 out | cmp -s - "$golden/test.txt" || fail "the points are not those without the geometry"
    check 0 test_similarity.csv test --csv "${geometry[@]}" --discharge-temperature 392,374,347 FIELD.VX
    cp out judged.csv
    run test --csv FIELD.VX
    python3 - judged.csv out <<'PY' || fail "the CSV rows with the judgement do not begin with those without it"
import sys
judged, plain = (open(f).read().splitlines() for f in sys.argv[1:])
sys.exit(len(judged) != len(plain) or any(not j.startswith(p + ",") for j, p in zip(judged, plain)))
PY
    check 0 test_similarity.json test --json "${geometry[@]}" --discharge-temperature 392,374,347 FIELD.VX
    cp out us.json
    # The same machine and temperatures in SI give the same groups and verdicts.
    check 0 test_similarity_si.json test --json --units si --tip-diameter 609.6 --impellers 8 \
      --tip-width 27.94 --viscosity 0.0108,0.0112 --discharge-temperature 200,190,175 FIELD.VX
    python3 - us.json out <<'PY' || fail "the SI judgement differs from the US one"
import json, sys
us, si = (json.load(open(f))[0]["similarity"] for f in sys.argv[1:])
bad = us["similar"] != si["similar"]
for a, b in zip(us["points"], si["points"]):
    for side in ("test", "specified"):
        for key in ("volumeRatio", "flowCoefficient", "machNumber", "reynoldsNumber", "headCoefficient"):
            bad |= abs(a[side][key] - b[side][key]) > 1e-9 * abs(a[side][key])
    for check in a["checks"]:
        bad |= a["checks"][check]["verdict"] != b["checks"][check]["verdict"]
    bad |= abs(a["converted"]["polytropicEff_percent"] - b["converted"]["polytropicEff_percent"]) > 1e-9
sys.exit(bad)
PY
    # A given efficiency instead of the temperatures.
    run test --json --tip-diameter 24 --impellers 8 --test-efficiency 78 FIELD.VX
    expect_rc 0
    valid_json out
    python3 -c 'import json; s = json.load(open("out"))[0]["similarity"]; assert s["efficiencyFrom"] == "given"; assert all(abs(p["test"]["polytropicEff_percent"] - 78) < 1e-9 for p in s["points"])' ||
      fail "the given efficiency is not the test's: $(head -c 300 out)"
    ;;
  test_similarity_refused)
    # What a judgement needs and does not have is refused before anything is computed.
    usage_error test --impellers 8 FIELD.VX
    usage_error test --tip-diameter 24 FIELD.VX
    grep -q "^velox: --tip-diameter needs the test efficiency" err || fail "stderr: $(cat err)"
    usage_error test --tip-diameter 24 --test-efficiency 78 --discharge-temperature 1,2,3 FIELD.VX
    usage_error test --tip-diameter 24 --test-efficiency 78 --viscosity 0.01 FIELD.VX
    grep -q "the viscosity is given without the tip width" err || fail "stderr: $(cat err)"
    usage_error test --tip-diameter 0 --test-efficiency 78 FIELD.VX
    usage_error test --tip-diameter 24 --test-efficiency 120 FIELD.VX
    # Temperatures for fewer points than the case has: the case fails and prints nothing.
    last_args="test --tip-diameter 24 --discharge-temperature 391,372 FIELD.VX"
    run test --tip-diameter 24 --discharge-temperature 391,372 FIELD.VX
    expect_rc 1
    [[ -s out ]] && fail "a refused case printed: $(cat out)"
    [[ $(cat err) == "velox: FIELD.VX: the case has 3 test points and 2 discharge temperatures are given: one for each point, in their order" ]] ||
      fail "stderr: $(cat err)"
    ;;
  report_pdf_similarity)
    # With the geometry a test's PDF report has the page of its judgement after the plot:
    # the lines of the judgement velox test prints, word for word.
    geometry=(--tip-diameter 24 --impellers 8 --tip-width 1.1 --viscosity 0.0108,0.0112
      --discharge-temperature 392,374,347)
    last_args="report --pdf --routine test ${geometry[*]} -o SIM.PDF FIELD.VX"
    run report --pdf --routine test "${geometry[@]}" -o SIM.PDF FIELD.VX
    expect_rc 0
    check_pdf SIM.PDF
    [[ $(pdf_pages SIM.PDF) == 4 ]] || fail "SIM.PDF: $(pdf_pages SIM.PDF) pages, expected 4"
    run report --pdf --routine test -o PLAIN.PDF FIELD.VX
    [[ $(pdf_pages PLAIN.PDF) == 3 ]] || fail "PLAIN.PDF: $(pdf_pages PLAIN.PDF) pages, expected 3"
    run test "${geometry[@]}" FIELD.VX
    sed -n '8,$p' out >judged.txt
    pdftotext -layout -f 3 -l 3 SIM.PDF page.txt
    python3 - judged.txt page.txt <<'PY' || fail "page 3 does not hold the judgement: $(cat page.txt)"
import sys
judged, page = ([l.split() for l in open(f).read().splitlines() if l.strip()] for f in sys.argv[1:])
sys.exit(any(words not in page for words in judged))
PY
    grep -q "The test is not similar at every point" page.txt || fail "page 3: no verdict of the test"
    usage_error report --routine test --tip-diameter 24 --test-efficiency 78 FIELD.VX
    usage_error report --pdf --routine performance -o X.PDF --tip-diameter 24 --test-efficiency 78 PERF.VX
    [[ -e X.PDF ]] && fail "a usage error wrote a file"
    ;;
  *)
    echo "no test named $name" >&2
    exit 2
    ;;
esac

((failures == 0))
