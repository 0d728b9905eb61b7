"""The module's files: a case is never saved over a gas database, and the gas database of a
call is found as the command line finds it."""
import os

import pytest

import velox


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
