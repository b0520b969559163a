"""The package as installed: it imports alone, carries its library, and its
error classes are what the documentation says."""
import os
import subprocess
import sys

import numpy as np
import pytest

import nuvmath


def test_imports_alone_without_preloading():
    # A fresh interpreter: no LD_LIBRARY_PATH, nothing loaded before it.
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "LD_PRELOAD")}
    code = "import nuvmath, sys; print(nuvmath.stats.normal.cdf(0.0, 1.0, 0.0)); print(nuvmath.__file__)"
    out = subprocess.run([sys.executable, "-c", code], env=env, cwd="/", check=True,
                         capture_output=True, text=True).stdout.split("\n")
    assert out[0] == "0.5"
    assert os.path.dirname(out[1]) == os.path.dirname(nuvmath.__file__)


def test_carries_its_library():
    here = os.path.dirname(nuvmath.__file__)
    assert os.path.isfile(os.path.join(here, "libnuvmath.so"))
    for name in ("py.typed", "__init__.pyi"):
        assert os.path.isfile(os.path.join(here, name)), name


@pytest.mark.parametrize("cls, bases", [
    (nuvmath.NotPositiveDefiniteError, (np.linalg.LinAlgError,)),
    (nuvmath.ZeroPivotColumnError, (np.linalg.LinAlgError,)),
    (nuvmath.NuvmathMemoryError, (MemoryError,)),
    (nuvmath.DomainError, (ValueError,)),
    (nuvmath.NoConvergenceError, (ArithmeticError,)),
    (nuvmath.GSLError, (ArithmeticError,)),
])
def test_error_classes(cls, bases):
    assert issubclass(cls, nuvmath.NuvmathError)
    for b in bases:
        assert issubclass(cls, b)


def test_every_public_function_documented():
    missing = []
    for modname in ("linalg", "rotation", "special", "stats", "integrate", "sort"):
        mod = getattr(nuvmath, modname)
        for name in mod.__all__:
            obj = getattr(mod, name)
            subs = [obj] if callable(obj) else [getattr(obj, n) for n in dir(obj)
                                                if not n.startswith("_") and callable(getattr(obj, n))]
            for f in subs:
                doc = f.__doc__ or ""
                if "C function" not in doc or "Parameters" not in doc or "Returns" not in doc:
                    missing.append(f"{modname}.{name}.{getattr(f, '__name__', '')}")
    assert not missing, missing


def test_stubs_match_docstrings():
    import importlib.util
    here = os.path.dirname(os.path.abspath(__file__))
    loader_spec = importlib.util.spec_from_file_location("gen_stubs", os.path.join(here, "..", "gen_stubs.py"))
    gen = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(gen)
    pkg = os.path.dirname(nuvmath.__file__)
    for fname, text in gen.stubs().items():
        with open(os.path.join(pkg, fname)) as f:
            assert f.read() == text, f"{fname} is stale: run python3 gen_stubs.py"
