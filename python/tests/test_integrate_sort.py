"""nuvmath.integrate and nuvmath.sort: the same bits as the classic C
routines (called through ctypes), exceptions from integrands, in-place
sorting rules."""
import ctypes
import math
import threading
import warnings

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st
from hypothesis.extra import numpy as hnp

import nuvmath
from nuvmath import integrate, sort

import cdriver as c
from cdriver import D, DP, I, fn, same_bits, vec

F3 = ctypes.CFUNCTYPE(D, D, D, D)
F1 = ctypes.CFUNCTYPE(D, D)

INTEGRANDS = [
    lambda x: math.exp(x),
    lambda x: 4.0 / (1.0 + x * x),
    lambda x: math.cos(50.0 * x),
    lambda x: abs(x - 1.0 / 3.0),
    lambda x: x ** 10,
]
BOUNDS = st.tuples(st.floats(-2, 1), st.floats(0.1, 3))


@pytest.mark.parametrize("k", range(len(INTEGRANDS)))
@settings(max_examples=8)
@given(bounds=BOUNDS)
def test_rules_match_classic_routines(k, bounds):
    f = INTEGRANDS[k]
    a, w = bounds
    b = a + w
    cf3 = F3(lambda x, p1, p2: f(x))
    trapzd = fn("trapzd", D, F3, D, D, D, D, I)
    stages = integrate.trapezoid(f, a, b, 8)
    est = math.nan
    for n in range(1, 9):
        want = trapzd(cf3, 0.0, 0.0, a, b, n)
        assert same_bits(stages[n - 1], want)
        est = integrate.trapezoid_stage(f, a, b, n, est)
        assert same_bits(est, want)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        assert same_bits(integrate.simpson(f, a, b), fn("integrate_qsimp", D, F3, D, D, D, D)(cf3, 0.0, 0.0, a, b))
    assert same_bits(integrate.romberg(f, a, b), fn("integrate_romberg", D, F3, D, D, D, D)(cf3, 0.0, 0.0, a, b))
    status = ctypes.c_int()
    want = fn("romberg_int", D, D, D, D, I, F1, ctypes.POINTER(I))(a, w, 1e-12, 20, F1(f), ctypes.byref(status))
    got, st_ = integrate.romberg(f, a, h=w, eps=1e-12, maxsteps=20, full_output=True)
    assert same_bits(got, want) and st_ == status.value


def test_exception_in_integrand_stops_and_propagates():
    calls = []

    def f(x):
        calls.append(x)
        if len(calls) == 3:
            raise ZeroDivisionError("integrand failed")
        return x

    for call in (lambda: integrate.simpson(f, 0, 1), lambda: integrate.romberg(f, 0, 1, maxsteps=27),
                 lambda: integrate.trapezoid(f, 0, 1, 20), lambda: integrate.trapezoid_stage(f, 0, 1, 5)):
        calls.clear()
        with pytest.raises(ZeroDivisionError, match="integrand failed"):
            call()
        assert len(calls) == 3  # not called again after the exception
    with pytest.raises(TypeError):
        integrate.simpson(lambda x: "x", 0, 1)
    with pytest.raises(TypeError, match="^f:"):
        integrate.simpson(3.0, 0, 1)
    with pytest.raises(TypeError, match="^b:"):
        integrate.romberg(math.exp, 0)
    with pytest.raises(ValueError, match="^stages:"):
        integrate.trapezoid(math.exp, 0, 1, 40)


def test_nested_and_threaded_integrals():
    inner = lambda y: integrate.romberg(lambda x: x * y, 0.0, 1.0)
    assert abs(integrate.romberg(inner, 0.0, 1.0) - 0.25) < 1e-12
    want = integrate.simpson(math.sin, 0.0, 1.0)
    bad = []

    def work():
        for _ in range(50):
            if integrate.simpson(math.sin, 0.0, 1.0) != want:
                bad.append(1)
            try:
                integrate.romberg(lambda x: 1 / 0, 0.0, 1.0)
                bad.append(2)
            except ZeroDivisionError:
                pass

    ts = [threading.Thread(target=work) for _ in range(8)]
    for t in ts:
        t.start()
    for t in ts:
        t.join()
    assert not bad


def test_simpson_warning():
    with pytest.warns(nuvmath.NuvmathWarning) as w:
        integrate.simpson(lambda x: math.cos(1e6 * x), 0, 1)
    assert str(w[0].message) == "\n ERROR303: Too many iterations in routine qsimp "
    r, status = integrate.simpson(lambda x: math.cos(1e6 * x), 0, 1, full_output=True)
    assert status == -1


KEYS = hnp.arrays(np.float64, st.integers(0, 80), elements=st.floats(-1e6, 1e6), unique=True)


@settings(max_examples=40)
@given(keys=KEYS)
def test_sorts_match_c(keys):
    n = keys.size
    comp = np.arange(n, dtype=np.float64) * 0.5
    ck, ckp = vec(keys)
    cc, ccp = vec(comp)
    fn("quicksort2d", None, DP, DP, I)(ckp, ccp, n)
    a, b = keys.copy(), comp.copy()
    sort.sort(a, b)
    assert same_bits(a, ck) and same_bits(b, cc)
    a = keys.copy()
    sort.sort(a)
    assert same_bits(a, ck)
    for dtype in (np.int64, np.int32, np.uint8, np.intp):
        a, idx = keys.copy(), (np.arange(n) % 200).astype(dtype)
        idx0 = idx.copy()
        sort.sort(a, idx)
        assert same_bits(a, ck) and np.array_equal(idx, idx0[np.argsort(keys, kind="stable")])
    ck, ckp = vec(keys)
    cc, ccp = vec(comp)
    fn("insort2d", None, DP, DP, I)(ckp, ccp, n)
    a, b = keys.copy(), comp.copy()
    sort.insertion_sort(a, b)
    assert same_bits(a, ck) and same_bits(b, cc)
    if n:
        assert sort.findmin(keys) == fn("findmin", I, DP, I)(vec(keys)[1], n)
        assert sort.findmax(keys) == fn("findmax", I, DP, I)(vec(keys)[1], n)
        assert same_bits(sort.smallest(keys), fn("VecSmallest", D, DP, I)(vec(keys)[1], n))
        assert same_bits(sort.biggest(keys), fn("VecBiggest", D, DP, I)(vec(keys)[1], n))
        p = keys.copy()
        sort.partial_quicksort(p, 0, n - 1)
        sort.insertion_sort(p)
        assert same_bits(p, ck)


def test_nan_keys_end_after_numbers():
    a = np.array([3.0, np.nan, 1.0, 2.0] * 10)
    sort.sort(a)
    assert np.all(np.diff(a[:30]) >= 0) and np.isnan(a[30:]).all()


@settings(max_examples=30)
@given(x=st.floats(allow_nan=True, allow_infinity=True), y=st.floats(allow_nan=True, allow_infinity=True),
       i=st.integers(-2**31, 2**31 - 1), j=st.integers(-2**31, 2**31 - 1))
def test_scalar_helpers(x, y, i, j):
    assert sort.myround(x) == fn("myround", I, D)(x)
    for name in ("mysquare", "mycube", "mypow4"):
        assert same_bits(getattr(sort, name)(x), fn(name, D, D)(x))
    for name in ("mymaxdbl", "mymindbl"):
        assert same_bits(getattr(sort, name)(x, y), fn(name, D, D, D)(x, y))
    for name in ("mymaxint", "myminint"):
        assert getattr(sort, name)(i, j) == fn(name, I, I, I)(i, j)
    assert sort.myround(np.array([x, y])).dtype == np.int32


@pytest.mark.parametrize("call, exc, text", [
    (lambda: sort.sort([3.0, 1.0]), TypeError, "^a: expected a numpy array"),
    (lambda: sort.sort(np.array([3, 1])), TypeError, "^a: expected dtype float64"),
    (lambda: sort.sort(np.zeros(4)[::2]), ValueError, "^a: expected a C-contiguous"),
    (lambda: sort.sort(np.zeros((2, 2))), ValueError, "^a: expected 1 dimension"),
    (lambda: sort.sort(np.zeros(3), np.zeros(4)), ValueError, "^companion: expected 3"),
    (lambda: sort.sort(np.zeros(3), np.zeros(3, dtype=np.complex128)), TypeError, "^companion:"),
    (lambda: sort.sort(np.zeros(3), np.zeros(3, dtype=np.float32)), TypeError, "^companion:"),
    (lambda: sort.partial_quicksort(np.zeros(3), 0, 3), ValueError, "^hi:"),
    (lambda: sort.partial_quicksort(np.zeros(3), -1, 2), ValueError, "^lo:"),
    (lambda: sort.findmin(np.zeros((2, 2))), ValueError, "^a:"),
])
def test_sort_bad_input(call, exc, text):
    with pytest.raises(exc, match=text):
        call()


def test_read_only_rejected():
    a = np.zeros(3)
    a.flags.writeable = False
    with pytest.raises(ValueError, match="read-only"):
        sort.sort(a)
