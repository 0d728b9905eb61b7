"""velox.sweep against `velox sweep --csv`: the same columns, the same numbers to the bit,
whatever the number of threads."""
import csv
import io
import math

import numpy
import pytest

import velox
from conftest import run_cli


# The columns that hold texts.
TEXTS = ("inletFlowUnits", "error", "warnings")


def cli_columns(*args):
    """The columns of the command line's CSV sweep: numbers as floats (NaN for an empty
    field), the texts as they are."""
    done = run_cli("sweep", *args, "--csv")
    rows = list(csv.reader(io.StringIO(done.stdout)))
    header, body = rows[0], rows[1:]
    columns = {}
    for i, name in enumerate(header):
        cells = [r[i] for r in body]
        if name in TEXTS:
            columns[name] = cells
        else:
            columns[name] = [float(c) if c else math.nan for c in cells]
    return columns


def same(py, cli):
    assert list(py) == list(cli)
    for name, want in cli.items():
        got = py[name]
        assert isinstance(got, numpy.ndarray)
        assert len(got) == len(want), name
        if name in TEXTS:
            assert list(got) == want, name
        else:
            assert got.dtype == numpy.float64
            numpy.testing.assert_array_equal(got, numpy.array(want), err_msg=name)


@pytest.mark.parametrize("name, vary, args, units", [
    ("COMPR.VX", {"outletPressure": (100, 1000, 50)}, ["--vary", "outletPressure=100:1000:50"], "us"),
    ("COMPR.VX", {"outletPressure": (1000, 9000, 4000)}, ["--vary", "outletPressure=1000:9000:4000"], "us"),
    ("MIXED.VX", {"outletPressure": (100, 400, 100), "inletFlow": (5000, 20000, 5000)},
     ["--vary", "outletPressure=100:400:100", "--vary", "inletFlow=5000:20000:5000"], "us"),
    ("TYPED.VX", {"polytropicEff": (70, 80, 5)}, ["--vary", "polytropicEff=70:80:5"], "si"),
    ("COMPR.VX", {"inletTempF": (0, 100, 10)}, ["--vary", "inletTempF=0:100:10"], "si"),
])
@pytest.mark.parametrize("jobs", [1, 4])
def test_sweep_is_the_command_lines_csv(work, name, vary, args, units, jobs):
    want = cli_columns(name, *args, "--units", units)
    same(velox.sweep(velox.load_case(name), vary=vary, units=units, jobs=jobs), want)


def test_sweep_takes_inputs_as_set(work):
    want = cli_columns("COMPR.VX", "--vary", "outletPressure=100:300:100", "--set", "stageChoice=A")
    same(velox.sweep(velox.load_case("COMPR.VX"), vary={"outletPressure": (100, 300, 100)},
                     stageChoice="A"), want)


def test_a_large_sweep_on_threads_is_the_sweep_on_one(work):
    case = velox.load_case("COMPR.VX")
    vary = {"outletPressure": (100, 9000, 0.5)}
    one = velox.sweep(case, vary=vary, jobs=1)
    many = velox.sweep(case, vary=vary, jobs=8)
    assert len(one["outletPressure_psia"]) == 17801
    for name in one:
        numpy.testing.assert_array_equal(one[name], many[name])
    assert "MORE THAN FIVE STAGES NEEDED" in set(one["error"])


@pytest.mark.parametrize("vary, error", [
    ({"noSuchInput": (1, 2, 1)}, ValueError),
    ({"outletPressure": (100, 50, 10)}, ValueError),
    ({"outletPressure": (100, 200)}, ValueError),
    ({"outletPressure": (100, 200, 0)}, ValueError),
    ({"outletPressure": (-1, 200, 1)}, ValueError),
    ({}, ValueError),
    ({"outletPressure": (1, 2, 1), "inletFlow": (1, 2, 1), "polytropicEff": (1, 2, 1)}, ValueError),
    ({"outletPressure": ("a", 2, 1)}, TypeError),
])
def test_sweeps_the_command_line_refuses_are_refused(work, vary, error):
    with pytest.raises(error):
        velox.sweep(velox.load_case("COMPR.VX"), vary=vary)


@pytest.mark.parametrize("vary, inputs, message", [
    # A set input the sweep varies, in any of its names.
    ({"inletTempF": (50, 60, 10)}, {"inletTemp": 100}, "inletTemp is set, and the sweep varies it (inletTempF)"),
    ({"interstageTemp": (50, 60, 10)}, {"interstageTempF": 100},
     "interstageTempF is set, and the sweep varies it (interstageTemp)"),
    ({"inletTemp": (50, 60, 10), "inletTempF": (1, 2, 1)}, {},
     "inletTemp and inletTempF are one input, varied twice"),
    # The SI flow range of the case's flow units.
    ({"inletFlow": (99999999, 99999999, 1)}, {"flowUnits": "2"}, "inletFlow takes 0 to 7559.87 kg/s"),
    ({"outletPressure": (100, 68948, 100)}, {}, "outletPressure takes 0 to 68947.5 kPa"),
    ({"outletPressure": (10**400, 100, 1)}, {}, "outletPressure takes 0 to 68947.5 kPa"),
])
def test_sweep_refusals_in_si(work, vary, inputs, message):
    with pytest.raises(ValueError) as raised:
        velox.sweep(velox.load_case("COMPR.VX"), vary=vary, units="si", **inputs)
    assert str(raised.value) == message


def test_a_set_input_and_an_axis_in_si_are_one_input(work):
    case = velox.load_case("COMPR.VX")
    swept = velox.sweep(case, vary={"outletPressure": (700, 700, 1)}, units="si", inletTemp=15)
    designed = velox.design(case, units="si", outletPressure=700, inletTemp=15)
    assert swept["totalGasHP_kW"][0] == designed["results"]["totalGasHP_kW"]


def test_jobs_must_be_positive(work):
    with pytest.raises(ValueError):
        velox.sweep(velox.load_case("COMPR.VX"), vary={"outletPressure": (100, 200, 50)}, jobs=0)


def test_the_sweep_lets_other_threads_run(work):
    import threading
    import time
    case = velox.load_case("COMPR.VX")
    ticks = [0]
    stop = threading.Event()

    def count():
        while not stop.is_set():
            ticks[0] += 1

    counter = threading.Thread(target=count)
    counter.start()
    try:
        # How fast the counter runs while this thread waits.
        before = ticks[0]
        time.sleep(0.2)
        rate = (ticks[0] - before) / 0.2
        before, start = ticks[0], time.perf_counter()
        velox.sweep(case, vary={"outletPressure": (100, 1000, 0.002)}, jobs=1)
        seconds = time.perf_counter() - start
        during = ticks[0] - before
    finally:
        stop.set()
        counter.join()
    # Held for the whole call, the interpreter lock would let the counter run for a switch
    # interval or two (5 ms each) at most.
    assert seconds > 0.1
    assert during > 0.25 * rate * seconds
