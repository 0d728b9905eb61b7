"""The real-gas method of the module: method= and path= give what --method and --path give on
the command line (design and sweep), refusals are the errors of their kind, and a liquid at
suction is warned of with the program's own method too."""
import csv
import io
import math
import warnings

import pytest
import velox

from conftest import cli_json, run_cli


def propane_case(p1, p2):
    """100 % propane at 60 F, from p1 to p2 psia in one stage."""
    return velox.Case(volPercent=velox.mix({"propane": 100})["volPercent"], inletPressure=p1,
                      inletTempF=60, inletFlow=100, flowUnits="lb/min", outletPressure=p2,
                      gasDataMode="composition", polytropicEff=78, stageChoice="1",
                      interstageTempF=60)


@pytest.mark.parametrize("name, method, path, units", [
    ("MIXED.VX", "peng-robinson", None, "us"),
    ("MIXED.VX", "gerg-2008", "multistep", "si"),
    ("COMPR.VX", "gerg-2008", "schultz", "us"),
    ("TYPED.VX", "peng-robinson", "multistep", "si"),
    ("HIGH.VX", "peng-robinson", None, "si"),
])
def test_design_is_the_command_lines_json(work, name, method, path, units):
    args = ["design", "--json", "--units", units, "--method", method, name]
    if path:
        args[1:1] = ["--path", path]
    want = cli_json(*args)[0]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        got = velox.design(velox.load_case(name), units=units, method=method, path=path)
    assert got == want
    assert got["realGas"]["properties"] == method
    assert got["realGas"]["path"] == (path or "schultz")
    assert all(s["realGas"]["error"] is None for s in got["stages"])


def test_the_standard_method_is_the_design_without_one(work):
    plain = velox.design(velox.load_case("MIXED.VX"))
    assert velox.design(velox.load_case("MIXED.VX"), method="standard") == plain
    assert "realGas" not in plain


@pytest.mark.parametrize("method, path", [("peng-robinson", None), ("gerg-2008", "multistep")])
def test_sweep_is_the_command_lines_csv(work, method, path):
    args = ["sweep", "MIXED.VX", "--vary", "outletPressure=300:600:50", "--csv",
            "--method", method] + (["--path", path] if path else [])
    rows = list(csv.DictReader(io.StringIO(run_cli(*args).stdout)))
    got = velox.sweep(velox.load_case("MIXED.VX"), vary={"outletPressure": (300, 600, 50)},
                      method=method, path=path, jobs=2)
    keys = [k for k in rows[0] if "realGas_" in k]
    assert "realGas_totalHead_ft" in keys and "stage3_realGas_head_ft" in keys
    for key in keys:
        for i, row in enumerate(rows):
            want = float(row[key]) if row[key] else math.nan
            assert got[key][i] == pytest.approx(want, rel=1e-15, nan_ok=True), (key, i)
    assert list(got["warnings"]) == [row["warnings"] for row in rows]


@pytest.mark.parametrize("call, error, text", [
    (lambda c: velox.design(c, method="redlich-kwong"), ValueError, "method"),
    (lambda c: velox.design(c, path="schultz"), ValueError, "path"),
    (lambda c: velox.design(c, method="peng-robinson", path="standard"), ValueError, "path"),
    (lambda c: velox.design(c, method=2), TypeError, "method: a str"),
    (lambda c: velox.sweep(c, vary={"outletPressure": (50, 60, 10)}, path="multistep"),
     ValueError, "path"),
    (lambda c: velox.performance(c, method="peng-robinson"), ValueError,
     "know no gas composition"),
    (lambda c: velox.test(c, method="gerg-2008"), ValueError, "know no gas composition"),
])
def test_refusals(work, call, error, text):
    with pytest.raises(error, match=text):
        call(velox.load_case("MIXED.VX"))


def test_gerg_refuses_typed_properties_by_name(work):
    with pytest.raises(ValueError, match="gerg-2008: the case's gas is given by its properties"):
        velox.design(velox.load_case("TYPED.VX"), method="gerg-2008")
    with pytest.raises(ValueError, match="gerg-2008: the case's gas is given by its properties"):
        velox.sweep(velox.load_case("TYPED.VX"), vary={"outletPressure": (800, 900, 100)},
                    method="gerg-2008")


def test_an_estimated_gas_is_warned_of_once_in_a_sweep(work):
    with pytest.warns(UserWarning, match="the typed gas is estimated for Peng-Robinson") as w:
        s = velox.sweep(velox.load_case("TYPED.VX"), vary={"outletPressure": (800, 1000, 100)},
                        method="peng-robinson")
    assert len([x for x in w if "estimated" in str(x.message)]) == 1
    assert not any("estimated" in text for text in s["warnings"])


@pytest.mark.parametrize("p1, method, code", [
    (150, None, "phase"),              # liquid at 60 F on the program's own method
    (150, "gerg-2008", "phase"),
    (100, "peng-robinson", "nearDewPoint"),
])
def test_liquid_and_near_dew_suction_states_are_warned_of(work, p1, method, code):
    r = velox.design(propane_case(p1, 2 * p1), method=method)
    found = [w for w in r["warnings"] if w["code"] == code and w["place"] == "suction"]
    assert [w["stage"] for w in found] == [1]


def test_a_vapour_at_suction_gives_no_phase_warning(work):
    r = velox.design(propane_case(60, 120))
    assert not [w for w in r["warnings"] if w["code"] in ("phase", "nearDewPoint")]
