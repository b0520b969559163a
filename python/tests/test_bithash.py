"""The bit-hash battery through the Python package prints the C battery's
hashes: every family's results, and what the library printed, bit for bit."""
import os
import subprocess

import pytest

import nuvmath

import bithash_battery

PROGRAM = os.environ.get("NUVMATH_BITHASH")


@pytest.fixture(scope="module")
def both():
    if not PROGRAM:
        pytest.skip("NUVMATH_BITHASH (the C battery program) not given: nothing to compare with")
    c = subprocess.run([PROGRAM], check=True, capture_output=True, text=True).stdout.splitlines()
    if not hasattr(nuvmath.random, "seed"):
        # Without the classic stream the random family cannot run: compare the others.
        saved = bithash_battery.random_numbers
        bithash_battery.random_numbers = lambda report: None
        try:
            py = bithash_battery.battery()
        finally:
            bithash_battery.random_numbers = saved
        return c, py, False
    return c, bithash_battery.battery(), True


def family(lines, name):
    return [l for l in lines if l.split()[0] == name.split()[0]]


@pytest.mark.parametrize("name", ["matrix", "mat3", "eigen", "sort", "integrate", "special", "distributions",
                                  "accurate", "accurate-forms", "printed text"])
def test_family_hash(both, name):
    c, py, _ = both
    assert family(py, name) == family(c, name)


def test_random_and_total(both):
    c, py, complete = both
    if not complete:
        pytest.skip("nuvmath.random has no classic stream functions in this build")
    assert py == c
