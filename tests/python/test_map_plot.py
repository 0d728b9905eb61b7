"""Map.plot and Map.from_case: the pictures and the map of a case's curve that `velox map -o`,
`--plot` and `--from-case` make, byte for byte, and the refusals in Python's words."""
import json
import os
import subprocess

import pytest

import velox

from conftest import BINARY, run_cli


def cli_bytes(*args, env=None):
    done = subprocess.run([BINARY, *args], capture_output=True, env=env)
    assert done.returncode == 0, done.stderr
    return done.stdout


@pytest.mark.parametrize("kwargs, options", [
    (dict(), []),
    (dict(format="svg"), ["--format", "svg"]),
    (dict(format="pdf", size=(500, 400)), ["--format", "pdf", "--size", "500x400"]),
    (dict(format="png", speed=9500, flow=3000), ["--speed", "9500", "--flow", "3000"]),
    (dict(format="svg", speed=8600, discharge_pressure=4100, units="si", method="peng-robinson",
          compression_path="multistep"),
     ["--format", "svg", "--speed", "8600", "--discharge-pressure", "4100", "--units", "si",
      "--method", "peng-robinson", "--path", "multistep"]),
])
def test_pictures_are_the_command_lines(work, kwargs, options):
    want = cli_bytes("map", "ngmap.json", *options, "-o", "-")
    got = velox.Map("ngmap.json").plot(**kwargs)
    assert isinstance(got, str if kwargs.get("format") == "svg" else bytes)
    assert (got.encode() if isinstance(got, str) else got) == want


def test_braille_is_the_command_lines_off_a_terminal(work):
    env = {k: v for k, v in os.environ.items() if k not in ("COLUMNS", "LINES")}
    want = cli_bytes("map", "ngmap.json", "--plot", "--size", "70x30", "--speed", "9500", "--flow", "2400",
                     env=env).decode()
    m = velox.Map("ngmap.json")
    got = m.plot(format="braille", size=(70, 30), speed=9500, flow=2400)
    assert got == want
    assert "\x1b" not in got
    # The default size, and a size below the smallest widened to it.
    assert [len(line) for line in m.plot(format="braille").splitlines()] == [100] * 40
    assert [len(line) for line in m.plot(format="braille", size=(10, 5)).splitlines()] == [40] * 20


@pytest.mark.parametrize("units, flow", [("us", 3000), ("si", 6000), ("us", 4100)])
def test_a_point_dict_draws_the_point_of_its_keywords(work, units, flow):
    m = velox.Map("ngmap.json")
    p = velox.operating_point(m, speed=9500, flow=flow, units=units)
    for form in ("svg", "braille"):
        assert m.plot(format=form, point=p, units=units) == m.plot(format=form, speed=9500, flow=flow, units=units)
    assert m.plot(format="svg", point=p, units=units) != m.plot(format="svg", units=units)


def test_files_by_their_names(work):
    m = velox.Map("ngmap.json")
    for name, start in [("map.svg", b"<?xml"), ("map.pdf", b"%PDF-"), ("map.png", b"\x89PNG")]:
        assert m.plot(name) is None
        assert (work / name).read_bytes().startswith(start), name
    assert (work / "map.png").read_bytes() == m.plot()


@pytest.mark.parametrize("kwargs, error, words", [
    (dict(path="PERF.VX"), ValueError, "names a case file"),
    (dict(path="velox4.dta"), ValueError, "names the gas database"),
    (dict(format="gif"), ValueError, "format must be"),
    (dict(size=(10, 10)), ValueError, "size: each side 64 to 8192"),
    (dict(size=(800,)), TypeError, "size: a"),
    (dict(format="braille", size=(2000, 40)), ValueError, "size: each side 1 to 1000"),
    (dict(flow=3000), TypeError, "speed is needed"),
    (dict(speed=9500), TypeError, "one of flow"),
    (dict(speed=9500, flow=3000, point={}), TypeError, "not both"),
    (dict(point={"speed_rpm": 9500}), ValueError, "no inlet flow"),
    (dict(point=[9500, 3000]), TypeError, "point: a dict"),
    (dict(speed=9500, flow=3000, method="standard", compression_path="schultz"), ValueError, "^path"),
    (dict(units="metric"), ValueError, "units"),
])
def test_plot_refusals(work, kwargs, error, words):
    before = sorted(p.name for p in work.iterdir())
    with pytest.raises(error, match=words):
        velox.Map("ngmap.json").plot(**kwargs)
    assert sorted(p.name for p in work.iterdir()) == before


@pytest.mark.parametrize("case, speeds", [("PERF.VX", [6000.0]), ("SPEED.VX", [6000.0, 6600.0])])
def test_the_map_of_a_case_is_the_command_lines(work, case, speeds):
    m = velox.Map.from_case(velox.load_case(case), efficiency=78)
    lines = m.lines()
    assert [line["speed_rpm"] for line in lines] == speeds
    want = run_cli("map", "--from-case", case, "--efficiency", "78", "--json").stdout
    assert lines == json.loads(want)
    assert all(e == 78 for line in lines for e in line["polytropicEff_percent"])
    point = velox.operating_point(m, speed=6300, flow=12000)
    cli = json.loads(run_cli("map", "--from-case", case, "--efficiency", "78", "--speed", "6300", "--flow",
                             "12000", "--json").stdout)[0]
    assert point == cli
    assert m.plot(format="svg") == cli_bytes("map", "--from-case", case, "--efficiency", "78", "--format", "svg",
                                             "-o", "-").decode()


@pytest.mark.parametrize("case, kwargs, error, words", [
    ("COMPR.VX", dict(efficiency=78), ValueError, "no performance curve"),
    ("PERF.VX", dict(efficiency=0), ValueError, "^efficiency: .*above 0"),
    ("PERF.VX", dict(efficiency=100.5), ValueError, "^efficiency: .*at most 100"),
    ("PERF.VX", dict(efficiency="78"), TypeError, "efficiency"),
    ("PERF.VX", dict(), TypeError, "efficiency"),
])
def test_a_case_map_is_refused(work, case, kwargs, error, words):
    with pytest.raises(error, match=words):
        velox.Map.from_case(velox.load_case(case), **kwargs)


@pytest.mark.parametrize("method", ["plot", "from_case", "lines"])
def test_the_worked_examples_of_the_maps_methods(work, method):
    import doctest
    doc = getattr(velox.Map, method).__doc__
    test = doctest.DocTestParser().get_doctest(doc, {"velox": velox}, f"velox.Map.{method}", None, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    out = []
    runner.run(test, out=out.append)
    assert runner.failures == 0, "".join(out)
    assert runner.tries > 0
