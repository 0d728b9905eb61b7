"""The worked example of every docstring of the module runs as written, in a folder with
the fixture cases and the delivered database."""
import doctest

import pytest

import velox

PUBLIC = sorted(n for n in dir(velox) if not n.startswith("_"))


def test_every_public_name_has_a_worked_example():
    assert {"Case", "VeloxError", "load_case", "save_case", "design", "performance", "test",
            "gases", "mix", "sweep", "report", "plot"} <= set(PUBLIC)
    missing = [n for n in PUBLIC if ">>>" not in (getattr(velox, n).__doc__ or "")]
    assert not missing


@pytest.mark.parametrize("name", PUBLIC)
def test_docstring_example(work, name):
    doc = getattr(velox, name).__doc__
    parser = doctest.DocTestParser()
    test = parser.get_doctest(doc, {"velox": velox}, f"velox.{name}", None, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    out = []
    runner.run(test, out=out.append)
    assert runner.failures == 0, "".join(out)
    assert runner.tries > 0


def test_the_type_stub_names_what_the_module_has():
    import ast
    import pathlib
    stub = pathlib.Path(velox.__file__).with_name("velox.pyi")
    tree = ast.parse(stub.read_text())
    names = {n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))}
    assert names == set(PUBLIC)
    case_fields = {n.target.id for n in next(c for c in tree.body
                                             if isinstance(c, ast.ClassDef) and c.name == "Case").body
                   if isinstance(n, ast.AnnAssign)}
    assert case_fields == set(velox.Case().fields)
