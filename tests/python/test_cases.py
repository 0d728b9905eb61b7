"""velox.Case, load_case and save_case against `velox export` and `velox import`."""
import json

import pytest

import velox
from conftest import case_names, cli_json, run_cli

GOOD = [n for n in case_names() if n != "DAMAGED.VX"]


def export(name):
    out = cli_json("export", name)
    return out[0] if isinstance(out, list) else out


@pytest.mark.parametrize("name", GOOD)
def test_a_case_is_its_export(work, name):
    case = velox.load_case(name)
    assert velox.Case(export(name)) == case
    assert velox.Case(case.to_dict()) == case
    assert case.path == name
    named = list(export(name))
    named[named.index("inletTempR")] = "inletTempF"
    named[named.index("interstageTempR")] = "interstageTempF"
    assert case.fields == named == list(case.to_dict())


@pytest.mark.parametrize("name", GOOD)
def test_a_saved_case_reads_back_as_the_command_line_reads_it(work, name):
    velox.save_case(velox.load_case(name), "COPY.VX")
    copied = export("COPY.VX")
    want = export(name)
    assert copied.pop("caseFileName") == "COPY"
    want.pop("caseFileName")
    assert copied == want


def test_a_case_from_python_is_the_case_import_makes(work):
    fields = export("PERF.VX")
    fields["actualSpeed"] = 9500.0
    (work / "in.json").write_text(json.dumps(fields))
    done = run_cli("import", "in.json", "IMPORTED.VX")
    assert done.returncode == 0, done.stderr
    velox.save_case(velox.Case(fields), "MINE.VX")
    assert (work / "MINE.VX").read_bytes().split(b"\n", 1)[1] == \
        (work / "IMPORTED.VX").read_bytes().split(b"\n", 1)[1]


def test_a_case_in_named_fields_is_the_file_of_its_codes(work):
    """Names, F and a composition by gas name, as mix() gives it, make the file's codes."""
    zeros = [0.0] * 19
    by_code = {"company": "N", "volPercent": [80.0, 20.0] + zeros, "inletTempR": 539.69,
               "flowUnits": "2", "gasDataMode": "2", "stageChoice": "A", "interstageTempR": 559.69}
    (work / "codes.json").write_text(json.dumps(by_code))
    assert run_cli("import", "codes.json", "CODES.VX").returncode == 0
    mixed = velox.mix({"methane": 80, "ethane": 20})["volPercent"]
    case = velox.Case(company="N", volPercent=mixed, inletTempF=80, flowUnits="lb/min",
                      gasDataMode="composition", stageChoice="auto", interstageTempF=100)
    velox.save_case(case, "NAMED.VX")
    assert (work / "NAMED.VX").read_bytes().split(b"\n", 1)[1] == \
        (work / "CODES.VX").read_bytes().split(b"\n", 1)[1]
    assert (case.volPercent, case.inletTempF, case.stageChoice) == (mixed, 80.0, "auto")
    assert velox.Case(stageChoice=3).stageChoice == 3
    assert velox.Case().flowUnits is None


def test_fields_are_attributes_checked_as_the_loader_checks_them(work):
    case = velox.load_case("COMPR.VX")
    case.outletPressure = 250
    assert case.outletPressure == 250.0
    before = case.to_dict()
    with pytest.raises(ValueError, match=r"^inletPressure: a negative input \(0 to 9999.99\)$"):
        case.inletPressure = -5
    assert case.to_dict() == before
    with pytest.raises(ValueError, match="^stageSuctP: 0 values for 2 stages"):
        case.stageCount = 2  # its tables are still empty
    tables = [k for k in case.fields if k.startswith("stage") and isinstance(case.to_dict()[k], list)]
    two = case.replace(stageCount=2, **{k: [1.0, 2.0] for k in tables})
    assert (two.stageCount, two.stageHead, case.stageCount) == (2, [1.0, 2.0], 0)
    case.inletTempR = 539.69  # the file's name of the same input
    assert case.inletTempF == 80.0
    with pytest.raises(AttributeError):
        case.noSuchField
    with pytest.raises(AttributeError):
        case.noSuchField = 1


@pytest.mark.parametrize("fields, error, message", [
    ({"flowUnits": "7"}, ValueError, 'flowUnits: flow units "7" is not one of ICFM, lb/min, SCFM'),
    ({"stageChoice": 5}, ValueError, "stageChoice: stage choice 5 is not one of 1, 2, 3, 4, auto"),
    ({"stageSuctP": [1.0]}, ValueError, "stageSuctP: 1 values for 0 stages"),
    ({"volPercent": [1.0] * 31}, ValueError, "volPercent: 31 gases, 0 to 30 allowed"),
    ({"volPercent": {"UNOBTAINIUM": 50}}, ValueError,
     "volPercent.UNOBTAINIUM: no gas of that name in the gas database"),
    ({"volPercent": {"METHANE": 1000}}, ValueError,
     r"volPercent.METHANE: 1000 is more than its field holds \(0 to 999.99\)"),
    ({"company": "x" * 26}, ValueError, "company: a text longer than 25 characters"),
    ({"company": "€uro"}, ValueError, r"company: U\+20AC \(€\) is not a character of code page 437"),
    ({"company": "🙂"}, ValueError, r"company: U\+1F642 \(🙂\) is not a character of code page 437"),
    ({"company": 'say "hi"'}, ValueError, r"company: U\+0022 .* is a double quote"),
    ({"engineer": "a\tb"}, ValueError, r"engineer: U\+0009 is a control character"),
    ({"engineer": "a\x00b"}, ValueError, r"engineer: U\+0000 is a control character"),
    ({"engineer": "a\rb"}, ValueError, r"engineer: U\+000D is a control character"),
    ({"engineer": "a\u2192b"}, ValueError, r"engineer: U\+2192 \(→\) is a control character"),
    ({"company": "\udcff"}, ValueError, "company: .* no Unicode character"),
    ({"inletPressure": 1e308}, ValueError,
     r"inletPressure: 1E\+308 is more than its field holds \(0 to 9999.99\)"),
    ({"inletPressure": 10 ** 400}, ValueError, r"inletPressure: too large a number \(0 to 9999.99\)"),
    ({"inletFlow": float("nan")}, ValueError, r"inletFlow: not a number \(NaN\)"),
    ({"inletTempF": 10000}, ValueError, r"inletTempF: 10000 is more than its field holds"),
    ({"actualSpeed": 100000}, ValueError, r"actualSpeed: 100000 is more than its field holds"),
    ({"inletPressure": "high"}, TypeError, "inletPressure: not a number"),
    ({"company": 5}, TypeError, "company: not a text"),
    ({"nonsense": 1}, TypeError, "nonsense: no field of a case"),
    ({"inletPressure": {1, 2}}, TypeError, "inletPressure: a value of type set"),
])
def test_a_case_the_file_would_not_take_is_refused_naming_the_field(work, fields, error, message):
    with pytest.raises(error, match="^" + message):
        velox.Case(fields)
    with pytest.raises(error, match="^" + message):
        velox.Case(**fields)


def test_a_damaged_file_names_its_line_as_the_command_line_does(work):
    with pytest.raises(velox.VeloxError) as raised:
        velox.load_case("DAMAGED.VX")
    e = raised.value
    assert (e.type, e.place) == (90, 5601)
    line = run_cli("design", "DAMAGED.VX").stderr
    assert e.detail.split(": ", 1)[1] in line


@pytest.mark.parametrize("path", ["LONGERTHAN8.VX", "NOEXT", "A.TXT", "€.VX"])
def test_a_case_is_saved_only_under_a_case_name(work, path):
    with pytest.raises(velox.VeloxError) as raised:
        velox.save_case(velox.load_case("COMPR.VX"), path)
    assert (raised.value.type, raised.value.place) == (52, 5602)
    assert not (work / path).exists()


def test_a_missing_case_is_file_not_found(work):
    with pytest.raises(velox.VeloxError) as raised:
        velox.load_case("NONE.VX")
    assert (raised.value.type, raised.value.place) == (53, 5601)


def test_a_case_never_saved_warns_of_nothing_it_did_not_find(work):
    import warnings
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        velox.design(velox.Case(gasDataMode="properties", mixMolWeight=28.96, mixK=1.4,
                                mixCritPressure=547, mixCritTempR=238.4))
        velox.design(velox.Case(volPercent={"AIR": 100}))
    assert [str(w.message) for w in seen] == []


def test_python_values_are_refused_in_pythons_words(work):
    case = velox.load_case("COMPR.VX")
    assert (case == 1) is False and (case != "x") is True
    with pytest.raises(velox.VeloxError) as raised:
        velox.load_case("\udcff.VX")
    assert raised.value.type == 53
    with pytest.raises(TypeError, match="^composition: a gas is named by a str, not int"):
        velox.mix({1: 100})
    with pytest.raises(TypeError, match="^vary: an input is named by a str, not int"):
        velox.sweep(case, vary={1: (1, 2, 1)})
    with pytest.raises(TypeError, match="^jobs: a whole number of threads, not float"):
        velox.sweep(case, vary={"outletPressure": (100, 200, 100)}, jobs=2.5)
    air = velox.gases()[14]
    for field, value, message in [("molWeight", -1, r"a negative input \(0 to 9999.99\)"),
                                  ("k", 10 ** 400, "too large a number"),
                                  ("name", "x" * 16, "a text longer than 15 characters")]:
        with pytest.raises(ValueError, match=rf"^gases\[0\].{field}: {message}"):
            velox.mix({"AIR": 100}, gases=[dict(air, **{field: value})])


def test_the_module_says_its_version_and_its_test_routine_is_no_pytest_test(work):
    assert run_cli("--version").stdout.split()[1] == velox.__version__
    assert velox.test.__test__ is False
    assert velox.test(velox.load_case("FIELD.VX"))["routine"] == "test"
