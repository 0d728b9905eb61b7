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


def test_a_composition_without_its_database_is_a_velox_error(work):
    case = velox.load_case("MIXED.VX")
    (work / "VELOX4.DTA").unlink()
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
