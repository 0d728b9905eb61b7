"""velox.gases and velox.mix against the database file and the command line's mixing."""
import warnings

import pytest

import velox


def test_gases_are_the_records_of_the_file(work):
    gases = velox.gases()
    assert len(gases) == 21
    assert [g["record"] for g in gases] == list(range(1, 22))
    air = gases[14]
    assert (air["name"], air["molWeight"], air["critPressure"], air["critTempR"], air["k"]) == (
        "AIR", 28.96, 547.0, 238.4, 1.4)


def test_gases_of_a_path_and_of_the_current_folder_agree(work, tmp_path_factory):
    other = tmp_path_factory.mktemp("elsewhere") / "DB.DTA"
    other.write_bytes((work / "VELOX4.DTA").read_bytes())
    assert velox.gases(other) == velox.gases(str(other)) == velox.gases()


@pytest.mark.parametrize("content, error_type", [
    (None, 53),                 # no file
    (b"3\n\"X\"\n", 90),        # ends early
    (b"not a number\n", 90),
])
def test_gas_database_errors_are_velox_errors(work, content, error_type, monkeypatch):
    (work / "VELOX4.DTA").unlink()
    # Without one here the lookup goes on to VELOX_GAS_DATABASE, which names none.
    monkeypatch.setenv("VELOX_GAS_DATABASE", str(work / "none" / "VELOX4.DTA"))
    if content is not None:
        (work / "VELOX4.DTA").write_bytes(content)
    with pytest.raises(velox.VeloxError) as raised:
        velox.gases()
    e = raised.value
    assert e.type == error_type
    assert e.place == 4101
    assert e.name == {53: "FILE NOT FOUND", 90: "DAMAGED DATA FILE"}[error_type]
    assert e.detail and e.detail in str(e)


def test_mix_is_the_sum_of_the_records(work):
    gases = {g["name"]: g for g in velox.gases()}
    m = velox.mix({"Methane": 70, "ETHANE": 20, "propane": 10})
    want = sum(gases[n]["molWeight"] * p for n, p in
               [("METHANE", 70), ("ETHANE", 20), ("PROPANE", 10)]) / 100
    assert m["mixMolWeight"] == pytest.approx(want, rel=1e-12)
    assert m["mixGasConstant"] == pytest.approx(1545 / m["mixMolWeight"], rel=1e-12)
    assert m["volPercent"] == {"METHANE": 70.0, "ETHANE": 20.0, "PROPANE": 10.0}


def test_mix_normalises_with_a_warning_and_takes_air_for_nothing(work):
    with pytest.warns(UserWarning, match="normalised"):
        half = velox.mix({"methane": 50})
    assert half["volPercent"] == {"METHANE": 100.0}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        air = velox.mix({})
    assert air["volPercent"] == {"AIR": 100.0}
    assert air["mixMolWeight"] == 28.96


def test_mix_takes_a_list_of_records(work):
    gases = velox.gases()
    gases[0] = dict(gases[0], molWeight=10.0)
    assert velox.mix({gases[0]["name"]: 100}, gases=gases)["mixMolWeight"] == 10.0


@pytest.mark.parametrize("composition, error", [
    ({"unobtainium": 100}, KeyError),
    ({"methane": -1}, ValueError),
    ({"methane": "x"}, TypeError),
])
def test_mix_refuses_bad_compositions(work, composition, error):
    with pytest.raises(error):
        velox.mix(composition)


def test_a_mixture_of_no_weight_is_a_division_by_zero(work):
    gases = velox.gases()
    gases[0] = dict(gases[0], molWeight=0.0)
    with pytest.raises(velox.VeloxError) as raised:
        velox.mix({gases[0]["name"]: 100}, gases=gases)
    assert (raised.value.type, raised.value.place) == (11, 4401)
