"""velox.sweep against `velox sweep --csv`: the same columns, the same numbers to the bit,
whatever the number of threads."""
import csv
import io
import math
import re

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
    """A thread that waits for the sweep's thread to begin runs while the sweep computes.
    With the switch interval made longer than any sweep, a thread holding the interpreter
    lock keeps it until it lets it go itself: the waiting thread then runs only when the
    sweep lets the lock go, which a sweep that held it would do only once it had ended."""
    import sys
    import threading
    case = velox.load_case("COMPR.VX")
    begun, ended = threading.Event(), threading.Event()
    seen_during = []

    def sweep():
        begun.set()  # the waiting thread can run from here on, once it gets the lock
        velox.sweep(case, vary={"outletPressure": (100, 1000, 0.002)}, jobs=1)
        ended.set()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        worker = threading.Thread(target=sweep)
        worker.start()
        assert begun.wait(timeout=600)
        seen_during.append(not ended.is_set())
        worker.join(timeout=600)
    finally:
        sys.setswitchinterval(interval)
    assert ended.is_set()
    assert seen_during == [True]


def test_the_arrays_are_float64_and_shared_texts(work):
    s = velox.sweep(velox.load_case("COMPR.VX"),
                    vary={"outletPressure": (100, 9000, 100), "inletFlow": (5000, 6000, 1000)})
    for name, column in s.items():
        if name in TEXTS:
            assert column.dtype == object, name
            # One str object per distinct text, however many points.
            assert len({id(t) for t in column if t == ""}) <= 1, name
        else:
            assert column.dtype == numpy.float64, name
    assert len({id(t) for t in s["inletFlowUnits"]}) == 1
    failed = [e for e in s["error"] if e]
    assert failed and len({id(e) for e in failed}) == 1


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


# A sweep whose arrays would not fit is refused before it starts, naming the bytes needed;
# one that fits runs under the same limit.
@pytest.mark.parametrize("points, refused", [(10_000_001, True), (90_001, False)])
def test_a_sweep_that_cannot_fit_is_refused_before_it_starts(work, points, refused):
    step = 900 / (points - 1)
    code = ("import velox\n"
            f"s = velox.sweep(velox.load_case('COMPR.VX'), vary={{'outletPressure': (100, 1000, {step!r})}}, jobs=2)\n"
            "print(len(s['outletPressure_psia']))\n")
    done = _run_python(code, limit_kb=_vm_kb() + 400_000)
    if refused:
        assert done.returncode == 1
        assert re.search(r"MemoryError: the arrays of the sweep's 10000001 points need 1\.\d\d GB "
                         r"\(1[0-5]\d bytes a point\); 0\.\d\d GB can be had", done.stderr), done.stderr
    else:
        assert done.returncode == 0, done.stderr
        assert done.stdout.strip() == str(points)


# Threads or memory that cannot be had never abort the interpreter: the sweep runs on the
# threads that could be started (with a RuntimeWarning that says so) or raises MemoryError.
@pytest.mark.parametrize("room_kb", [100_000, 200_000, 300_000])
def test_threads_that_cannot_be_had_do_not_abort(work, room_kb):
    code = ("import warnings, velox\n"
            "with warnings.catch_warnings(record=True) as w:\n"
            "    warnings.simplefilter('always')\n"
            "    s = velox.sweep(velox.load_case('COMPR.VX'), vary={'outletPressure': (100, 1000, 0.01)}, jobs=50)\n"
            "print(len(s['outletPressure_psia']))\n"
            "for m in w: print(m.category.__name__, m.message)\n")
    done = _run_python(code, limit_kb=_vm_kb() + room_kb)
    assert done.returncode in (0, 1), (done.returncode, done.stderr)
    if done.returncode == 1:
        assert done.stderr.rstrip().splitlines()[-1].startswith("MemoryError"), done.stderr
    else:
        lines = done.stdout.splitlines()
        assert lines[0] == "90001"
        for line in lines[1:]:
            assert re.fullmatch(r"RuntimeWarning velox.sweep: \d+ of 50 threads could be started; "
                                r"the points were computed on \d+", line), line


# Ctrl-C stops a sweep between chunks: KeyboardInterrupt comes long before the sweep would
# have ended.
@pytest.mark.parametrize("jobs", [1, 3])
def test_ctrl_c_stops_the_sweep(work, jobs):
    import signal
    import time
    case = velox.load_case("COMPR.VX")
    start = time.perf_counter()
    velox.sweep(case, vary={"outletPressure": (100, 1000, 900 / 200_000)}, jobs=jobs)
    rate = 200_000 / (time.perf_counter() - start)
    # Points for about 3 s, at most 5 million.
    points = int(min(rate * 3, 5_000_000))
    fired = []

    def interrupt(*_):
        fired.append(True)
        raise KeyboardInterrupt

    old = signal.signal(signal.SIGALRM, interrupt)
    try:
        # The signal comes 0.3 s after this; its Python handler runs once the sweep lets it.
        sent = time.perf_counter() + 0.3
        signal.setitimer(signal.ITIMER_REAL, 0.3)
        with pytest.raises(KeyboardInterrupt):
            velox.sweep(case, vary={"outletPressure": (100, 1000, 900 / points)}, jobs=jobs)
        ended = time.perf_counter()
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, old)
    assert fired
    # The sweep had about 2.7 s to go when the signal came: it ended well before that (half of
    # it, measured against the same machine's own pace, so that a loaded machine is no fault).
    assert ended - sent < 0.5 * (points / rate - 0.3)
