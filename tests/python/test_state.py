"""velox.state: published check values through the module, the ideal-gas limit against
Debian's python3-fluids, arrays against single states, the interpreter lock released, and
the errors in Python's words."""
import json
import math
import threading
import time
import warnings

import numpy
import pytest

import velox
from conftest import run_cli

# The 21-component check mixture of GERG-2008 (Kunz and Wagner 2012), named as the gas
# database names its gases, in percent; its molar mass 20.5427445016 g/mol.
CHECK_MIXTURE = {
    "METHANE": 77.824, "NITROGEN": 2, "CARBON DIOXIDE": 6, "ETHANE": 8, "PROPANE": 3,
    "N-BUTANE": 0.3, "I-BUTANE": 0.15, "N-PENTANE": 0.165, "I-PENTANE": 0.05,
    "N-HEXANE": 0.215, "N-HEPTANE": 0.088, "N-OCTANE": 0.024, "N-NONANE": 0.015,
    "N-DECANE": 0.009, "HYDROGEN": 0.4, "OXYGEN": 0.5, "CARBON MONOXIDE": 0.2,
    "WATER VAPOR": 0.01, "H2 SULFIDE": 0.25, "HELIUM": 0.7, "ARGON": 0.1,
}
CHECK_M = 20.5427445016
KPA_PER_PSI = 6.894757293168361
NATURAL_GAS = {"METHANE": 85, "ETHANE": 7, "PROPANE": 4, "N-BUTANE": 2, "N-PENTANE": 1,
               "NITROGEN": 1}


# 400 K and 50 MPa in each unit system: 126.85 C; 260.33 F and 50000 kPa in psia.
@pytest.mark.parametrize("units,T,P,per_mass,speed", [
    ("si", 126.85, 50000, 1.0, 1.0),
    ("us", 260.33, 50000 / KPA_PER_PSI, 1 / 4.1868, 1 / 0.3048),
])
def test_gerg_check_state_through_the_module(work, units, T, P, per_mass, speed):
    s = velox.state(CHECK_MIXTURE, T, P, method="gerg-2008", units=units)
    cp_key = "cp_kJ_kgK" if units == "si" else "cp_Btu_lbR"
    sound_key = "speedOfSound_m_s" if units == "si" else "speedOfSound_ft_s"
    assert s["Z"] == pytest.approx(1.174690666383717, rel=1e-11)
    assert s["molarDensity_mol_L"] == pytest.approx(12.79828626082062, rel=1e-11)
    assert s[cp_key] == pytest.approx(58.45522051000366 / CHECK_M * per_mass, rel=1e-11)
    assert s[sound_key] == pytest.approx(714.4248840596024 * speed, rel=1e-11)
    assert s["molarMass"] == pytest.approx(CHECK_M, rel=1e-11)
    assert (s["phase"], s["gergRange"]) == ("vapour", "extended")


# Methane at the ISO 6976 reference conditions, 15 C and 101.325 kPa: Z = 0.9980.
@pytest.mark.parametrize("method,within", [("gerg-2008", 1e-4), ("peng-robinson", 1e-3)])
def test_methane_at_iso_reference_conditions(work, method, within):
    s = velox.state({"methane": 100}, 15, 101.325, units="si", method=method)
    assert s["Z"] == pytest.approx(0.9980, abs=within)
    assert s["dewPointPressure_kPa"] is None


# At 1 kPa every gas is ideal: the speed of sound is fluids' ideal-gas speed of sound of
# the state's own cp/cv and molar mass, kv and kT are cp/cv, and cp - cv is R per mass.
@pytest.mark.parametrize("method", ["peng-robinson", "gerg-2008"])
@pytest.mark.parametrize("gas,T", [
    ({"METHANE": 1}, 300.0), ({"CARBON DIOXIDE": 1}, 350.0), ({"NITROGEN": 1}, 250.0),
    ({"HYDROGEN": 1}, 400.0), (NATURAL_GAS, 320.0),
])
def test_ideal_gas_limit_against_fluids(work, method, gas, T):
    fluids = pytest.importorskip("fluids")
    from fluids.constants import R
    s = velox.state(gas, T - 273.15, 1.0, units="si", method=method)
    k = s["cp_kJ_kgK"] / s["cv_kJ_kgK"]
    assert s["speedOfSound_m_s"] == pytest.approx(fluids.c_ideal_gas(T, k, s["molarMass"]),
                                                  rel=2e-4)
    assert s["kv"] == pytest.approx(k, rel=2e-4)
    assert s["kT"] == pytest.approx(k, rel=2e-4)
    assert s["cp_kJ_kgK"] - s["cv_kJ_kgK"] == pytest.approx(R / s["molarMass"], rel=1e-3)
    assert s["Z"] == pytest.approx(1, abs=1e-3)


def test_arrays_broadcast_and_equal_the_single_states(work):
    T = numpy.array([[0.0], [60.0], [200.0]])
    P = [14.7, 300.0, 1000.0, 2500.0]
    a = velox.state(NATURAL_GAS, T, P, jobs=3)
    assert a["Z"].shape == (3, 4) and a["Z"].dtype == numpy.float64
    assert a["phase"].dtype == numpy.uint8
    assert a["phaseNames"] == ("vapour", "liquid", "two-phase", "none")
    for i in range(3):
        for j in range(4):
            one = velox.state(NATURAL_GAS, float(T[i, 0]), P[j])
            for key, value in one.items():
                if key == "phase":
                    assert a["phaseNames"][a["phase"][i, j]] == value
                elif value is None:
                    assert math.isnan(a[key][i, j]), key
                else:
                    assert a[key][i, j] == value, (key, i, j)
    assert set(a) - {"phaseNames"} == set(one)


def test_arrays_are_the_same_on_any_number_of_threads(work):
    P = numpy.linspace(20, 3000, 5000)
    one = velox.state(NATURAL_GAS, 40, P, jobs=1)
    many = velox.state(NATURAL_GAS, 40, P, jobs=8)
    for key in one:
        if key != "phaseNames":
            numpy.testing.assert_array_equal(one[key], many[key], err_msg=key)


# The dew point at T is where the gas begins to condense: just below it a vapour, just above
# it two phases (the natural gas at 0 F lies inside its envelope above the dew point).
def test_dew_point_divides_vapour_from_two_phase(work):
    dew = velox.state(NATURAL_GAS, 0, 50)["dewPointPressure_psia"]
    assert 50 < dew < 500
    a = velox.state(NATURAL_GAS, 0, [0.98 * dew, 1.02 * dew])
    assert [a["phaseNames"][c] for c in a["phase"]] == ["vapour", "two-phase"]
    numpy.testing.assert_array_equal(a["dewPointPressure_psia"], [dew, dew])
    assert "dewPointPressure_psia" not in velox.state(NATURAL_GAS, 0, [50, 60], dew_point=False)


def test_gerg_range_codes(work):
    # 15 C at 5 MPa, 60 MPa and 80 MPa: normal, extended, outside.
    a = velox.state({"METHANE": 1}, 15, [5000, 60000, 80000], units="si", method="gerg-2008")
    assert [a["gergRangeNames"][c] for c in a["gergRange"]] == ["normal", "extended", "outside"]
    assert "gergRange" not in velox.state({"METHANE": 1}, 15, [5000], units="si")


# While an array call computes, another Python thread runs. With the switch interval made
# longer than any call, a thread holding the interpreter lock keeps it until it lets it go
# itself: a thread waiting for the call's thread to begin gets the lock only when the call
# lets it go, which a call that held it would do only once it had ended.
def test_array_call_runs_without_the_interpreter_lock(work):
    import sys
    P = numpy.linspace(100, 3000, 300000)
    begun, ended = threading.Event(), threading.Event()
    seen_during = []

    def call():
        begun.set()
        velox.state(CHECK_MIXTURE, 80, P, method="gerg-2008", dew_point=False, jobs=1)
        ended.set()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        worker = threading.Thread(target=call)
        worker.start()
        assert begun.wait(timeout=600)
        seen_during.append(not ended.is_set())
        worker.join(timeout=600)
    finally:
        sys.setswitchinterval(interval)
    assert ended.is_set()
    assert seen_during == [True]


def test_notices_are_user_warnings(work):
    with pytest.warns(UserWarning, match="the composition sums to 50; it is normalised"):
        velox.state({"METHANE": 45, "ETHANE": 5}, 60, 100)
    added = [{"name": "REFRIGERANT X", "molWeight": 102.03, "critPressure": 588.8,
              "critTempR": 673.7, "k": 1.12}]
    with pytest.warns(UserWarning, match="REFRIGERANT X is estimated"):
        s = velox.state({"methane": 50, "refrigerant x": 50}, 200, 100, gases=added)
    assert s["phase"] == "vapour"
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        velox.state({"METHANE": 0.9, "ETHANE": 0.1}, 60, 100)
        velox.state({"METHANE": 90, "ETHANE": 10}, 60, 100)


@pytest.mark.parametrize("args,kwargs,error,says", [
    (({"METHANE": 1}, -500, 100), {}, ValueError, "T: a temperature above absolute zero (-459.67 F)"),
    (({"METHANE": 1}, -300, 100), {"units": "si"}, ValueError, "T: a temperature above absolute zero (-273.15 C)"),
    (({"METHANE": 1}, 60, 0), {}, ValueError, "P: an absolute pressure above 0"),
    (({"METHANE": 1}, 1e300, 100), {}, ValueError, "T: a temperature of at most 2000 K (3140.33 F)"),
    (({"METHANE": 1}, [60, 1e300], 100), {}, ValueError, "T[1]: a temperature of at most 2000 K"),
    (({"METHANE": 1}, 60, 1e-300), {}, ValueError, "T, P: Peng-Robinson: no finite cp"),
    (({"METHANE": 1}, 60, [100, -1]), {}, ValueError, "P[1]: an absolute pressure above 0"),
    (({"METHANE": 1}, [[60, 70], [80, math.nan]], 100), {}, ValueError, "T[1, 1]: a temperature is a finite number"),
    (({"METHANE": 1}, [60, 70], [100, 200, 300]), {}, ValueError, "T and P: arrays of shapes (2,) and (3,)"),
    (({"METHANE": 1}, "hot", 100), {}, TypeError, "T: a number"),
    (({"METHANE": 1}, [60, "a"], 100), {}, TypeError, "T: a number or an array of numbers"),
    (({"METHANE": 1}, 60, [True]), {}, TypeError, "P: a number or an array of numbers"),
    ((["METHANE"], 60, 100), {}, TypeError, "composition: a dict of gas names and amounts, not list"),
    (({1: 100}, 60, 100), {}, TypeError, "composition: a gas is named by a str, not int"),
    (({"METHANE": "x"}, 60, 100), {}, TypeError, "composition['METHANE']: a number, not str"),
    (({"METHANE": -1}, 60, 100), {}, ValueError, "composition: METHANE: an amount is a number of 0 or more"),
    (({}, 60, 100), {}, ValueError, "composition: the composition names no gas"),
    (({"UNOBTAINIUM": 1}, 60, 100), {}, ValueError, "composition: no gas named UNOBTAINIUM in the gas database"),
    (({"ETHYLENE": 1}, 60, 100), {"method": "gerg-2008"}, ValueError, "method: ETHYLENE has no GERG-2008 component"),
    (({"METHANE": 1}, 60, 100), {"method": "srk"}, ValueError, 'method must be "peng-robinson" or "gerg-2008", not "srk"'),
    (({"METHANE": 1}, 60, 100), {"method": 2}, TypeError, "method: a str, not int"),
    (({"METHANE": 1}, 60, 100), {"units": "metric"}, ValueError, 'units must be "us" or "si"'),
    (({"METHANE": 1}, 60, [100]), {"jobs": 0}, ValueError, "jobs must be 1 or more"),
])
def test_errors_name_the_argument(work, args, kwargs, error, says):
    with pytest.raises(error) as e:
        velox.state(*args, **kwargs)
    assert says in str(e.value)


def test_method_and_units_in_any_letter_case(work):
    a = velox.state({"METHANE": 1}, 15, 101.325, method="GERG-2008", units="SI")
    assert a["gergRange"] == "normal"


# The command line's JSON has the module's keys and numbers.
@pytest.mark.parametrize("units,method", [("us", "peng-robinson"), ("si", "gerg-2008")])
def test_command_line_gives_the_same_state(work, units, method):
    done = run_cli("state", "--gas", "METHANE=90", "--gas", "ETHANE=10", "--temp", "60",
                   "--pressure", "1000", "--units", units, "--method", method, "--json")
    [row] = json.loads(done.stdout)
    mine = velox.state({"METHANE": 90, "ETHANE": 10}, 60, 1000, units=units, method=method)
    assert row["method"] == method and row["error"] is None
    for key, value in mine.items():
        assert row[key] == value, key


# A state the models give no finite figures for is an error of its row, not a row of nulls;
# a temperature beyond the models' range is refused before any row.
def test_command_line_refuses_states_without_finite_figures(work):
    done = run_cli("state", "--gas", "methane=100", "--temp", "60", "--pressure", "1e-300", "--json")
    [row] = json.loads(done.stdout)
    assert done.returncode == 1
    assert "Peng-Robinson: no finite cp" in row["error"]
    assert "cp_Btu_lbR" not in row
    done = run_cli("state", "--gas", "methane=100", "--temp", "1e300", "--pressure", "100", "--json",
                   check=False)
    assert done.returncode == 2
    assert "--temp 1e300: a temperature of at most 2000 K (3140.33 F)" in done.stderr
