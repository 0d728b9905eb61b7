"""velox.report and velox.plot against the command line's `velox report` and `velox plot`:
for every fixture case and routine the same bytes, or where the command line fails, the
same error; the files they write, and what they refuse."""
import subprocess

import pytest

import velox
from conftest import BINARY, case_names


def cli_bytes(*args):
    """The program's standard output for ARGS, as bytes, and its exit status."""
    done = subprocess.run([BINARY, *args], capture_output=True)
    return done.stdout, done.returncode


REPORTS = [  # keyword arguments of velox.report, and the options of velox report
    ({}, []),
    ({"raw": True}, ["--raw"]),
    ({"pdf": True, "paper": "a4"}, ["--pdf", "--paper", "a4", "-o", "-"]),
    ({"pdf": True, "paper": "letter"}, ["--pdf", "--paper", "letter", "-o", "-"]),
]


@pytest.mark.parametrize("kwargs, options", REPORTS)
@pytest.mark.parametrize("routine", ["design", "performance", "test", "gas"])
@pytest.mark.parametrize("name", case_names())
def test_reports_are_the_command_lines(work, name, routine, kwargs, options):
    want, status = cli_bytes("report", "--routine", routine, *options, name)
    try:
        got = velox.report(velox.load_case(name), routine=routine, **kwargs)
    except velox.VeloxError:
        assert status == 1, f"the command line reports {name}"
        return
    assert status == 0
    if isinstance(got, str):
        got = got.encode()
    assert got == want


@pytest.mark.parametrize("kwargs, options", [
    ({}, []),
    ({"format": "svg"}, ["--format", "svg"]),
    ({"format": "pdf", "size": (400, 300)}, ["--format", "pdf", "--size", "400x300"]),
    ({"format": "png", "size": (1200, 900)}, ["--format", "png", "--size", "1200x900"]),
])
@pytest.mark.parametrize("routine, name", [("performance", "PERF.VX"), ("performance", "SPEED.VX"),
                                           ("test", "FIELD.VX")])
def test_plots_are_the_command_lines(work, routine, name, kwargs, options):
    want, status = cli_bytes("plot", "--routine", routine, *options, "-o", "-", name)
    assert status == 0
    got = velox.plot(velox.load_case(name), routine=routine, **kwargs)
    if isinstance(got, str):
        got = got.encode()
    assert got == want


def test_files_are_written_by_their_names(work):
    case = velox.load_case("PERF.VX")
    assert velox.report(case, "perf.txt", routine="performance") is None
    assert (work / "perf.txt").read_bytes() == velox.report(case, routine="performance").encode()
    velox.report(case, work / "perf.pdf", routine="performance", pdf=True)
    assert (work / "perf.pdf").read_bytes()[:5] == b"%PDF-"
    # The name of the file chooses the picture's form, as -o does.
    for name, start in [("curve.svg", b"<?xml"), ("curve.pdf", b"%PDF-"), ("curve.png", b"\x89PNG")]:
        assert velox.plot(case, name) is None
        assert (work / name).read_bytes().startswith(start), name
    # Inputs set for the call, as --set sets them.
    want, _ = cli_bytes("report", "--routine", "design", "--set", "outletPressure=150", "COMPR.VX")
    assert velox.report(velox.load_case("COMPR.VX"), outletPressure=150).encode() == want


@pytest.mark.parametrize("call, error", [
    (lambda c: velox.report(c, "COMPR.VX"), ValueError),
    (lambda c: velox.report(c, "sub/new.vx"), ValueError),
    (lambda c: velox.report(c, "velox4.dta"), ValueError),
    (lambda c: velox.plot(c, "Velox4.Dta"), ValueError),
    (lambda c: velox.report(c, routine="nothing"), ValueError),
    (lambda c: velox.plot(c, routine="design"), ValueError),
    (lambda c: velox.report(c, pdf=True, raw=True), ValueError),
    (lambda c: velox.report(c, pdf=True, paper="a5"), ValueError),
    (lambda c: velox.report(c, pdf=True, paper=4), TypeError),
    (lambda c: velox.plot(c, format="gif"), ValueError),
    (lambda c: velox.plot(c, size=(10, 300)), ValueError),
    (lambda c: velox.plot(c, size=(400, 9000)), ValueError),
    (lambda c: velox.plot(c, size="400x300"), TypeError),
    (lambda c: velox.plot(c, size=(400.5, 300)), TypeError),
])
def test_refusals(work, call, error):
    before = sorted(p.name for p in work.iterdir())
    with pytest.raises(error):
        call(velox.load_case("PERF.VX"))
    assert sorted(p.name for p in work.iterdir()) == before


def test_a_case_without_a_curve_has_no_plot(work):
    _, status = cli_bytes("plot", "--routine", "performance", "-o", "-", "COMPR.VX")
    assert status == 1
    with pytest.raises(ValueError, match="no performance curve"):
        velox.plot(velox.load_case("COMPR.VX"))
