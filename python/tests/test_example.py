"""examples/superpose.py does the C demo's job: run with the same options it
prints what the C demo prints, byte for byte (the same bits all the way)."""
import os
import subprocess
import sys

import pytest

import nuvmath

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "..", "examples", "superpose.py")
DEMO = os.environ.get("NUVMATH_DEMO")

CASES = [[], ["--seed", "7", "--points", "50", "--sigma", "0.2"], ["--points", "3000"], ["--points", "3"]]


def needs_classic_stream():
    if not hasattr(nuvmath.random, "seed"):
        pytest.skip("nuvmath.random has no classic stream functions in this build")


def run(cmd):
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "LD_PRELOAD")}
    return subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=300)


@pytest.mark.parametrize("args", CASES, ids=[" ".join(c) or "defaults" for c in CASES])
def test_prints_what_the_c_demo_prints(args):
    needs_classic_stream()
    py = run([sys.executable, EXAMPLE] + args)
    assert py.returncode == 0, py.stderr
    assert "RMSD after superposition" in py.stdout and py.stderr == ""
    if not DEMO:
        pytest.skip("NUVMATH_DEMO (the C demo program) not given: output not compared")
    c = run([DEMO] + args)
    assert c.returncode == 0
    assert py.stdout == c.stdout


@pytest.mark.parametrize("args", [["--points", "2"], ["--sigma", "-1"], ["--bogus", "1"], ["--seed"]])
def test_bad_options(args):
    py = run([sys.executable, EXAMPLE] + args)
    assert py.returncode == 2 and "usage:" in py.stderr
    if DEMO:
        c = run([DEMO] + args)
        assert (c.returncode, c.stdout, c.stderr) == (py.returncode, py.stdout, py.stderr)
