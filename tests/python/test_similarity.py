"""velox.test with the machine's geometry: the judgement by ASME PTC 10-1997 as the command
line gives it, in the units of the call, and what it refuses."""
import math

import pytest

import velox
from conftest import cli_json

GEOMETRY_US = dict(tip_diameter=24, impellers=8, tip_width=1.1, viscosity=(0.0108, 0.0112))
OPTIONS_US = ["--tip-diameter", "24", "--impellers", "8", "--tip-width", "1.1",
              "--viscosity", "0.0108,0.0112"]


@pytest.mark.parametrize("units, keywords, options", [
    ("us", dict(GEOMETRY_US, discharge_temperatures=[392, 374, 347]),
     OPTIONS_US + ["--discharge-temperature", "392,374,347"]),
    ("si", dict(tip_diameter=609.6, impellers=8, tip_width=27.94, viscosity=0.011,
                roughness=2.5, discharge_temperatures=(200, 190, 175)),
     ["--tip-diameter", "609.6", "--impellers", "8", "--tip-width", "27.94",
      "--viscosity", "0.011", "--roughness", "2.5", "--discharge-temperature", "200,190,175"]),
    ("us", dict(tip_diameter=24, impellers=8, test_efficiency=78),
     ["--tip-diameter", "24", "--impellers", "8", "--test-efficiency", "78"]),
    ("si", dict(tip_diameter=609.6, impellers=8, test_efficiency=78, specified_flow=3150),
     ["--tip-diameter", "609.6", "--impellers", "8", "--test-efficiency", "78",
      "--specified-flow", "3150"]),
])
def test_the_judgement_is_the_command_lines(work, units, keywords, options):
    r = velox.test(velox.load_case("FIELD.VX"), units=units, **keywords)
    (cli,) = cli_json("test", "--json", "--units", units, *options, "FIELD.VX")
    assert r == cli


def test_without_the_geometry_the_result_is_as_before(work):
    r = velox.test(velox.load_case("FIELD.VX"))
    assert "similarity" not in r
    assert r == cli_json("test", "--json", "FIELD.VX")[0]


def test_numpy_temperatures_and_inputs_set_beside_the_geometry(work):
    numpy = pytest.importorskip("numpy")
    case = velox.load_case("FIELD.VX")
    r = velox.test(case, actualSpeed=5800, tip_diameter=24, impellers=8,
                   discharge_temperatures=numpy.array([392.0, 374.0, 347.0]))
    (cli,) = cli_json("test", "--json", "--set", "actualSpeed=5800", "--tip-diameter", "24",
                      "--impellers", "8", "--discharge-temperature", "392,374,347", "FIELD.VX")
    assert r == cli
    # The test at another speed: the specified flow is the test's scaled by the speeds.
    p = r["similarity"]["points"][0]
    assert math.isclose(p["specified"]["flow_ICFM"], p["test"]["flow_ICFM"] * 6000 / 5800)


# Each point's flow coefficient is judged against the specified operating point's at the
# design speed: the same for every point, passing near its flow and failing away from it.
def test_flow_coefficient_against_the_specified_point(work):
    case = velox.load_case("FIELD.VX")
    r = velox.test(case, tip_diameter=24, impellers=8, test_efficiency=78, specified_flow=1860)
    checks = [p["checks"]["flowCoefficient"] for p in r["similarity"]["points"]]
    assert len({c["specified"] for c in checks}) == 1
    assert [c["verdict"] for c in checks] == ["fail", "pass", "fail"]
    for c in checks:
        assert math.isclose(c["measure"], c["test"] / c["specified"])
    r = velox.test(case, tip_diameter=24, impellers=8, test_efficiency=78)
    assert {p["checks"]["flowCoefficient"]["verdict"] for p in r["similarity"]["points"]} == {"not asked"}


@pytest.mark.parametrize("keywords, error, text", [
    (dict(specified_flow=1860), ValueError, "specified_flow needs tip_diameter"),
    (dict(tip_diameter=24, test_efficiency=78, specified_flow=0), ValueError,
     "the specified flow is not positive"),
    (dict(tip_diameter=24), ValueError, "tip_diameter needs the test efficiency"),
    (dict(impellers=3), ValueError, "impellers needs tip_diameter"),
    (dict(tip_diameter=24, test_efficiency=78, discharge_temperatures=[1, 2, 3]), ValueError,
     "both the discharge temperatures and a test efficiency"),
    (dict(tip_diameter=24, test_efficiency=78, tip_width=1.1), ValueError,
     "the tip width is given without the viscosity"),
    (dict(tip_diameter=24, test_efficiency=78, tip_width=0), ValueError,
     "the tip width is not positive"),
    (dict(tip_diameter=24, discharge_temperatures=[392, 374]), ValueError,
     "the case has 3 test points and 2 discharge temperatures"),
    (dict(tip_diameter=24, test_efficiency=78, viscosity=(1, 2, 3), tip_width=1), ValueError,
     "viscosity: one number, or the design's and the test's"),
    (dict(tip_diameter="24", test_efficiency=78), TypeError, "tip_diameter: a number"),
    (dict(tip_diameter=24, discharge_temperatures="392"), TypeError,
     "discharge_temperatures: a sequence of numbers"),
    (dict(tip_diameter=24, impellers=2.5, test_efficiency=78), TypeError, "impellers: an int"),
])
def test_what_cannot_be_judged_with_is_refused(work, keywords, error, text):
    with pytest.raises(error, match=text):
        velox.test(velox.load_case("FIELD.VX"), **keywords)
