"""velox.Map, velox.operating_point, velox.speed_for and velox.map_sweep: the numbers and keys
of `velox map --json`, the refusals in Python's words, and a sweep's arrays the single points of
their inputs."""
import json
import math
import re

import numpy
import pytest

import velox

from conftest import cli_json


@pytest.mark.parametrize("args, kwargs", [
    (["--speed", "9500", "--flow", "3000"], dict(speed=9500, flow=3000)),
    (["--speed", "9100", "--mass-flow", "60", "--units", "si"], dict(speed=9100, mass_flow=60, units="si")),
    (["--speed", "8600", "--discharge-pressure", "600", "--suction-temp", "95"],
     dict(speed=8600, discharge_pressure=600, suction_temp=95)),
    (["--speed", "9500", "--flow", "3000", "--method", "gerg-2008"], dict(speed=9500, flow=3000, method="gerg-2008")),
])
def test_a_point_is_the_command_lines(work, args, kwargs):
    want = cli_json("map", "ngmap.json", "--json", *args)[0]
    got = velox.operating_point("ngmap.json", **kwargs)
    assert got == want


def test_the_map_from_a_dict_is_the_map_from_its_file(work):
    with open("ngmap.json") as f:
        d = json.load(f)
    m = velox.Map(d)
    assert m.lines(units="si") == velox.Map("ngmap.csv").lines(units="si")
    assert velox.operating_point(m, speed=9000, flow=2900) == velox.operating_point("ngmap.csv", speed=9000, flow=2900)
    assert m.title == "Natural gas export compressor, 3 speed lines"
    assert math.isclose(sum(m.conditions["gas"].values()), 100)


@pytest.mark.parametrize("change, error, words", [
    (lambda d: d["lines"][1]["head_ft"].__setitem__(2, 0), ValueError, r"^lines\[1\]\.head_ft\[2\]: the head must be above 0$"),
    (lambda d: d.pop("suctionTemp_F"), ValueError, "suction temperature is missing"),
    (lambda d: d["gas"].__setitem__("KRYPTONITE", 2), ValueError, "^gas.KRYPTONITE: no gas KRYPTONITE"),
])
def test_a_map_is_refused_by_the_place_of_its_fault(work, change, error, words):
    with open("ngmap.json") as f:
        d = json.load(f)
    change(d)
    with pytest.raises(error, match=words):
        velox.Map(d)


@pytest.mark.parametrize("kwargs, error, words", [
    (dict(flow=3000), TypeError, "speed is needed"),
    (dict(speed=9000, flow=3000, mass_flow=40), TypeError, "one of flow"),
    (dict(speed=-1, flow=3000), ValueError, "^speed must be above 0"),
    (dict(speed=9000, flow=3000, suction_pressure=0), ValueError, "^suction_pressure must be above 0"),
    (dict(speed=9000, flow=3000, method="standard", path="schultz"), ValueError, "^path"),
    (dict(speed=9000, flow=3000, method="ideal-gas"), ValueError, "^method"),
    (dict(speed=9000, flow=3000, method="Peng-Robinson"), ValueError, "^method"),
    (dict(speed=9000, discharge_pressure=300), ValueError, "not above the suction pressure|suction pressure"),
    (dict(speed=9000, flow="3000"), TypeError, "flow: a number"),
])
def test_inputs_are_refused_by_their_keyword(work, kwargs, error, words):
    with pytest.raises(error, match=words):
        velox.operating_point("ngmap.json", **kwargs)


def test_the_speed_for_a_duty_meets_it(work):
    p = velox.speed_for("ngmap.json", flow=3000, discharge_pressure=700, method="peng-robinson")
    back = velox.operating_point("ngmap.json", speed=p["speed_rpm"], flow=3000, method="peng-robinson")
    assert math.isclose(back["dischargePressure_psia"], 700, rel_tol=1e-6)
    with pytest.raises(ValueError, match="highest speed"):
        velox.speed_for("ngmap.json", flow=3000, discharge_pressure=1000)


@pytest.mark.parametrize("kwargs, words", [
    (dict(vary={"speed": (9000, 9500, 500)}, speed=9500, flow=3000), "^speed is both varied and given"),
    (dict(vary={"suction_pressure": (300, 400, 50)}, speed=9500, flow=3000, suction_pressure=350),
     "^suction_pressure is both varied and given"),
    (dict(vary={"flow": (2000, 3000, 500)}, speed=9500, mass_flow=500), "^flow is varied and massFlow given"),
    (dict(vary={"speed": (9000, 9500, 500)}, flow=3000, mass_flow=500), "^mass_flow and flow are both given"),
])
def test_a_sweep_refuses_an_input_given_twice(work, kwargs, words):
    with pytest.raises(ValueError, match=words):
        velox.map_sweep("ngmap.json", **kwargs)


def test_a_sweep_holds_the_single_points(work):
    s = velox.map_sweep("ngmap.json", vary={"speed": (8000, 10000, 250), "flow": (1800, 4600, 200)},
                        units="si", jobs=3)
    n = 9 * 15
    assert all(len(a) == n for a in s.values())
    assert s["speed_rpm"].dtype == numpy.float64 and s["onMap"].dtype == numpy.bool_
    assert not s["onMap"].all() and s["onMap"].any()
    for i in range(0, n, 11):
        p = velox.operating_point("ngmap.json", speed=s["speed_rpm"][i], flow=s["inletFlow_m3_h"][i], units="si")
        assert bool(s["onMap"][i]) == p["onMap"]
        assert s["warnings"][i] == ";".join(w["code"] for w in p["warnings"])
        assert s["error"][i] == ""
        for key, value in p.items():
            if key == "error":
                continue
            if key in s and isinstance(value, float):
                assert s[key][i] == value, key
            elif key in s and value is None:
                assert math.isnan(s[key][i]), key
    # A point that cannot be had names its error and keeps its inputs.
    d = velox.map_sweep("ngmap.json", vary={"discharge_pressure": (500, 900, 400)}, speed=9000)
    assert d["error"][0].startswith("a discharge pressure") and d["speed_rpm"][0] == 9000
    assert d["dischargePressure_psia"].tolist() == [500, 900]
    with pytest.raises(ValueError, match="no input pressure"):
        velox.map_sweep("ngmap.json", vary={"pressure": (1, 2, 1)}, speed=9000)


def _run_python(code, limit_kb=None):
    """CODE in a fresh interpreter in this folder, under an address-space limit of LIMIT_KB."""
    import os
    import resource
    import subprocess
    import sys

    def limit():
        if limit_kb is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit_kb * 1024, resource.RLIM_INFINITY))

    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          preexec_fn=limit, env=dict(os.environ), timeout=120)


def _vm_kb():
    done = _run_python("import velox, numpy\n"
                       "print([l.split()[1] for l in open('/proc/self/status')"
                       " if l.startswith('VmSize')][0])")
    return int(done.stdout)


# A map sweep whose arrays would not fit is refused before it starts, naming the bytes a point;
# one that fits runs under the same limit.
@pytest.mark.parametrize("points, refused", [(5_000_001, True), (100_001, False)])
def test_a_map_sweep_that_cannot_fit_is_refused_before_it_starts(work, points, refused):
    step = 2000 / (points - 1)
    code = ("import velox\n"
            f"s = velox.map_sweep('ngmap.json', vary={{'speed': (8000, 10000, {step!r})}}, flow=3000, jobs=2)\n"
            "print(len(s['speed_rpm']), s['error'][0] == '', s['warnings'][-1])\n")
    done = _run_python(code, limit_kb=_vm_kb() + 300_000)
    if refused:
        assert done.returncode == 1
        last = done.stderr.rstrip().splitlines()[-1]
        assert last.startswith("MemoryError: the arrays of the sweep's 5000001 points need") and "(122 bytes a point)" in last, last
    else:
        assert done.returncode == 0, done.stderr
        assert done.stdout.split()[:2] == ["100001", "True"]


# Threads or memory that cannot be had never abort the interpreter: the sweep runs on the
# threads that could be started, with a RuntimeWarning that says so, or raises MemoryError.
def test_a_map_sweep_without_threads_warns(work):
    code = ("import warnings, velox\n"
            "with warnings.catch_warnings(record=True) as w:\n"
            "    warnings.simplefilter('always')\n"
            "    s = velox.map_sweep('ngmap.json', vary={'speed': (8000, 10000, 0.1)}, flow=3000, jobs=60)\n"
            "print(len(s['speed_rpm']))\n"
            "for m in w: print(m.category.__name__, m.message)\n")
    warned = 0
    for room_kb in (100_000, 200_000, 300_000):
        done = _run_python(code, limit_kb=_vm_kb() + room_kb)
        assert done.returncode in (0, 1), (done.returncode, done.stderr)
        if done.returncode == 1:
            assert done.stderr.rstrip().splitlines()[-1].startswith("MemoryError"), done.stderr
            continue
        lines = done.stdout.splitlines()
        assert lines[0] == "20001"
        for line in lines[1:]:
            assert re.fullmatch(r"RuntimeWarning velox.map_sweep: \d+ of 60 threads could be started; "
                                r"the points were computed on \d+", line), line
            warned += 1
    assert warned > 0


# Ctrl-C stops a map sweep between chunks: the sweep of the real gas would go on for longer
# than the test is given (5 M points at some 15 000 a second),
# KeyboardInterrupt ends it at the first chunk after the signal.
def test_ctrl_c_stops_a_map_sweep(work):
    import signal
    fired = []

    def interrupt(*_):
        fired.append(True)
        raise KeyboardInterrupt

    old = signal.signal(signal.SIGALRM, interrupt)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.3)
        with pytest.raises(KeyboardInterrupt):
            velox.map_sweep("ngmap.json", vary={"speed": (8000, 10000, 2000 / 5_000_000)}, flow=3000,
                            method="gerg-2008", jobs=1)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, old)
    assert fired
