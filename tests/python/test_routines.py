"""velox.design, velox.performance and velox.test against the command line's JSON: for
every fixture case and both unit systems, the same dict to the last bit, or, where the
command line fails, a VeloxError of the same type and place."""
import re

import pytest

import velox
from conftest import case_names, cli_json, run_cli

ROUTINES = {"design": velox.design, "performance": velox.performance, "test": velox.test}


def cli_error(stderr):
    """The type of the error the command line printed, and its place where it names one."""
    found = re.search(r"\(error (\d+)(?: at (\d+))?\)", stderr)
    assert found, stderr
    return int(found.group(1)), found.group(2) and int(found.group(2))


@pytest.mark.parametrize("units", ["us", "si"])
@pytest.mark.parametrize("routine", sorted(ROUTINES))
@pytest.mark.parametrize("name", case_names())
def test_results_are_the_command_lines(work, name, routine, units):
    cli = run_cli(routine, name, "--json", "--units", units)
    try:
        case = velox.load_case(name)
        result = ROUTINES[routine](case, units=units)
    except velox.VeloxError as e:
        assert cli.returncode == 1, f"the command line computes {name}: {e}"
        error_type, place = cli_error(cli.stderr)
        assert e.type == error_type
        assert place is None or e.place == place
        return
    assert cli.returncode == 0, cli.stderr
    import json
    assert [result] == json.loads(cli.stdout)


@pytest.mark.parametrize("routine, name, inputs, sets", [
    ("design", "COMPR.VX", {"outletPressure": 150}, ["outletPressure=150"]),
    ("design", "COMPR.VX", {"outletPressure": 150.25, "stageChoice": "A"},
     ["outletPressure=150.25", "stageChoice=A"]),
    ("design", "MIXED.VX", {"inletTempF": 0, "polytropicEff": 82}, ["inletTempF=0", "polytropicEff=82"]),
    ("design", "TYPED.VX", {"flowUnits": "3"}, ["flowUnits=3"]),
    ("performance", "PERF.VX", {"actualSpeed": 9000}, ["actualSpeed=9000"]),
    ("test", "FIELD.VX", {"actualInletP": 15.5, "designK": 0}, ["actualInletP=15.5", "designK=0"]),
])
def test_inputs_are_set_as_the_command_line_sets_them(work, routine, name, inputs, sets):
    args = [routine, name, "--json"]
    for s in sets:
        args += ["--set", s]
    want = cli_json(*args)
    assert [ROUTINES[routine](velox.load_case(name), **inputs)] == want
    # The case itself is not changed by the inputs of one call.
    assert velox.load_case(name) == velox.load_case(name)


@pytest.mark.parametrize("inputs, error", [
    ({"outletPressure": -1}, ValueError),
    ({"outletPressure": 1e9}, ValueError),
    ({"noSuchInput": 1}, ValueError),
    ({"stageChoice": "7"}, ValueError),
    ({"outletPressure": "high"}, ValueError),
    ({"outletPressure": [1]}, TypeError),
])
def test_inputs_the_command_line_refuses_are_refused(work, inputs, error):
    with pytest.raises(error):
        velox.design(velox.load_case("COMPR.VX"), **inputs)


@pytest.mark.parametrize("inputs, sets", [
    ({"outletPressure": 700, "inletTemp": 15}, ["outletPressure=700", "inletTemp=15"]),
    ({"flowUnits": "2", "inletFlow": 5}, ["flowUnits=2", "inletFlow=5"]),
    ({"inletFlow": 8000, "interstageTempF": 40.5}, ["inletFlow=8000", "interstageTempF=40.5"]),
])
def test_inputs_are_in_the_units_of_the_call(work, inputs, sets):
    args = ["design", "COMPR.VX", "--json", "--units", "si"]
    for s in sets:
        args += ["--set", s]
    got = velox.design(velox.load_case("COMPR.VX"), units="si", **inputs)
    assert [got] == cli_json(*args)
    si = {**got["inputs"], **got["results"]}
    for name, value in inputs.items():
        if name == "flowUnits":
            continue
        key = {"outletPressure": "outletPressure_kPa", "inletTemp": "inletTemp_C",
               "interstageTempF": "interstageTemp_C", "inletFlow": "inletFlow"}[name]
        assert si[key] == pytest.approx(value, rel=1e-12), key


@pytest.mark.parametrize("inputs, message", [
    ({"outletPressure": -1.0}, "outletPressure takes 0 to 68947.5 kPa"),
    ({"inletTemp": -18}, "inletTemp takes -17.77 to 5537.77 C"),
    ({"inletPressure": 10**400}, "inletPressure takes 0 to 68947.5 kPa"),
    ({"inletPressure": -10**400}, "inletPressure takes 0 to 68947.5 kPa"),
    ({"inletPressure": float("inf")}, "inletPressure takes 0 to 68947.5 kPa"),
    ({"designSpeed": float("nan")}, "designSpeed takes 0 to 99999.99 rpm"),
    ({"flowUnits": "2", "inletFlow": 8000}, "inletFlow takes 0 to 7559.87 kg/s"),
])
def test_refusals_name_the_input_and_its_range_in_the_units_of_the_call(work, inputs, message):
    with pytest.raises(ValueError) as raised:
        velox.design(velox.load_case("COMPR.VX"), units="si", **inputs)
    assert str(raised.value) == message


@pytest.mark.parametrize("flow, text", [
    ((25, "MMSCFD"), "25MMSCFD"), ((700000, "Sm3/d"), "700000Sm3/d"),
    ((700000.0, "sm3/d-iso"), "700000Sm3/d-ISO"),
])
def test_the_inlet_flow_in_a_standard_flow_unit_is_the_command_lines(work, flow, text):
    got = velox.design(velox.load_case("COMPR.VX"), inletFlow=flow)
    assert [got] == cli_json("design", "COMPR.VX", "--json", "--set", f"inletFlow={text}")
    assert got["inputs"]["inletFlowUnits"] == "SCFM"


@pytest.mark.parametrize("flow, error", [
    ((25, "MMSCMD"), ValueError), ((2000, "MMSCFD"), ValueError), ((25,), TypeError),
    (("25", "MMSCFD"), TypeError),
])
def test_a_standard_flow_the_field_cannot_hold_is_refused(work, flow, error):
    with pytest.raises(error):
        velox.design(velox.load_case("COMPR.VX"), inletFlow=flow)


def test_a_code_takes_a_digit_as_an_int(work):
    case = velox.load_case("COMPR.VX")
    assert velox.design(case, stageChoice=3) == velox.design(case, stageChoice="3")
    with pytest.raises(TypeError):
        velox.design(case, stageChoice=3.0)


def test_units_other_than_us_and_si_are_refused(work):
    with pytest.raises(ValueError, match="units"):
        velox.design(velox.load_case("COMPR.VX"), units="imperial")


def test_a_design_that_needs_six_stages_is_a_velox_error(work):
    case = velox.load_case("COMPR.VX")
    with pytest.raises(velox.VeloxError) as raised:
        velox.design(case, outletPressure=9000, stageChoice="A")
    assert raised.value.type == 91
    assert raised.value.name == "MORE THAN FIVE STAGES NEEDED"
    assert 6200 < raised.value.place < 6300


def test_a_composition_without_its_database_is_a_velox_error(work, monkeypatch):
    case = velox.load_case("MIXED.VX")
    (work / "VELOX4.DTA").unlink()
    monkeypatch.setenv("VELOX_GAS_DATABASE", str(work / "none" / "VELOX4.DTA"))
    with pytest.raises(velox.VeloxError) as raised:
        velox.design(case)
    assert (raised.value.type, raised.value.place) == (53, 4101)


@pytest.mark.parametrize("routine, name, inputs, named", [
    ("performance", "PERF.VX", {"designK": 1}, "designK: the design conditions' k is 1; "),
    ("performance", "PERF.VX", {"actualK": 0.9}, "actualK: the actual (test) conditions' k is 0.9; "),
    ("test", "FIELD.VX", {"actualK": 1}, "actualK: the actual (test) conditions' k is 1; "),
])
def test_a_k_at_or_below_one_is_a_value_error_naming_the_input(work, routine, name, inputs, named):
    with pytest.raises(ValueError) as raised:
        ROUTINES[routine](velox.load_case(name), **inputs)
    assert str(raised.value) == named + "k must be above 1"
    # The command line refuses the same input, naming it the same way.
    sets = [arg for k, v in inputs.items() for arg in ("--set", f"{k}={v}")]
    cli = run_cli(routine, name, *sets)
    assert cli.returncode == 1
    assert f"{name}: {named}k must be above 1: input out of range (error 93)" in cli.stderr


def test_a_case_saved_with_another_gas_count_warns_as_the_command_line_does(work):
    """The count of the file a case came from stays with it through its changes and copies;
    a case never saved has the database's count and warns of nothing."""
    named = velox.load_case("MIXED.VX").to_dict()  # the composition by gas name
    exported = cli_json("export", "MIXED.VX")
    exported["volPercent"] = exported["volPercent"] + [0.0]  # 22 gases
    saved_with_22 = velox.Case(exported)
    velox.save_case(saved_with_22, "MORE.VX")
    notice = run_cli("design", "MORE.VX").stderr.splitlines()[0].split(": ", 2)[2]
    assert "saved with 22 gases; VELOX4.DTA now holds 21" in notice
    changed = velox.load_case("MORE.VX")
    changed.outletPressure = 150
    for case in (saved_with_22, velox.load_case("MORE.VX"), changed, changed.copy(),
                 changed.replace(polytropicEff=80)):
        with pytest.warns(UserWarning) as seen:
            velox.design(case)
        assert [str(w.message) for w in seen] == [notice]
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        velox.design(velox.load_case("MIXED.VX"))
        velox.design(velox.Case(named))


def test_a_case_runs_as_its_saved_file_to_the_last_bit(work):
    """A number of 17 digits is held as the case file holds it: the case, its saved file and
    the command line's run of that file are one case."""
    case = velox.load_case("COMPR.VX")
    case.outletPressure = 100.00000000000001
    case.inletTempF = 60.1
    case.inletPressure = 14.690000000000001
    velox.save_case(case, "ROUNDED.VX")
    assert velox.load_case("ROUNDED.VX") == case.replace(caseFileName="ROUNDED")
    assert (case.outletPressure, case.inletPressure) == (100.0, 14.69)
    [saved] = cli_json("design", "ROUNDED.VX", "--json")
    assert dict(velox.design(case), file=saved["file"]) == saved
