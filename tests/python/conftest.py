"""The module's tests: each runs in a fresh folder holding copies of the command tests' cases
(tests/cli/cases) and of the delivered gas database, as the command tests do, and compares
with the real binary where the command line computes the same thing.

CTest sets VELOX_BINARY (the program), VELOX_SOURCE_DIR and PYTHONPATH (the built module)."""
import json
import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("VELOX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
CASES = SOURCE / "tests" / "cli" / "cases"
BINARY = os.environ.get("VELOX_BINARY", "velox")


@pytest.fixture
def work(tmp_path, monkeypatch):
    """A folder with the fixture cases and VELOX4.DTA, made the current one."""
    for case in [*CASES.glob("*.VX"), *CASES.glob("ngmap.*")]:
        shutil.copy(case, tmp_path)
    shutil.copy(SOURCE / "data" / "VELOX4.DTA", tmp_path)
    monkeypatch.chdir(tmp_path)
    return tmp_path


def run_cli(*args, check=True):
    """The program's standard output for ARGS, run in the current folder."""
    done = subprocess.run([BINARY, *args], capture_output=True, text=True)
    if check and done.returncode not in (0, 1):
        raise AssertionError(f"velox {' '.join(args)}: exit {done.returncode}: {done.stderr}")
    return done


def cli_json(*args):
    """The JSON the program prints for ARGS."""
    return json.loads(run_cli(*args).stdout)


def case_names():
    return sorted(p.name for p in CASES.glob("*.VX"))
