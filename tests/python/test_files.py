"""The module's files: a case is never saved over a gas database, and the gas database of a
call is found as the command line finds it."""
import os

import pytest

import velox
from conftest import cli_json, run_cli


@pytest.mark.parametrize("target", ["VELOX4.DTA", "other/VELOX4.DTA", "other/GASES.DTA"])
def test_a_case_is_never_saved_over_a_gas_database(work, target):
    (work / "other").mkdir()
    database = (work / "VELOX4.DTA").read_bytes()
    (work / target).write_bytes(database)
    os.symlink(target, work / "L.VX")
    case = velox.load_case("COMPR.VX")
    with pytest.raises(velox.VeloxError) as raised:
        velox.save_case(case, "L.VX")
    assert (raised.value.type, raised.value.name) == (70, "PERMISSION DENIED")
    assert "gas database" in raised.value.detail
    assert (work / target).read_bytes() == database
    assert (work / "VELOX4.DTA").read_bytes() == database


def test_without_a_database_here_a_call_finds_the_one_the_command_line_finds(
        work, monkeypatch, tmp_path_factory):
    elsewhere = tmp_path_factory.mktemp("elsewhere") / "MINE.DTA"
    mine = (work / "VELOX4.DTA").read_bytes().replace(b"AIR", b"AYR", 1)
    elsewhere.write_bytes(mine)
    (work / "VELOX4.DTA").unlink()
    # The delivered database (of the build tree here, as for the program run from it).
    monkeypatch.delenv("VELOX_GAS_DATABASE", raising=False)
    assert velox.gases()[14]["name"] == "AIR"
    assert velox.design(velox.load_case("MIXED.VX")) == cli_json("design", "MIXED.VX", "--json")[0]
    # VELOX_GAS_DATABASE before it.
    monkeypatch.setenv("VELOX_GAS_DATABASE", str(elsewhere))
    assert velox.gases()[14]["name"] == "AYR"
    # The current folder's before both, seen as soon as it is there.
    (work / "VELOX4.DTA").write_bytes(mine.replace(b"AYR", b"AQR", 1))
    assert velox.gases()[14]["name"] == "AQR"
    # An explicit path is that file.
    assert velox.gases(elsewhere)[14]["name"] == "AYR"


def test_a_kept_database_is_read_again_when_another_program_changed_it(work):
    before = velox.gases()
    assert len(before) == 21
    run_cli("init")  # nothing to copy: the file stays as it is
    assert velox.gases() == before
    lines = (work / "VELOX4.DTA").read_bytes().split(b"\r\n")
    lines[0] = b"22"
    added = b"\r\n".join(lines[:-1] + [b'"NEON"', b'"NE"', b"20.18", b"400", b"80.5", b"1.67", b""])
    new = work / "new.tmp"
    new.write_bytes(added)
    os.replace(new, work / "VELOX4.DTA")  # as the gas screens replace it
    after = velox.gases()
    assert len(after) == 22 and after[21]["name"] == "NEON"
