"""nuvmath.special and nuvmath.stats: the same bits as the C functions, on
scalars and broadcast arrays; errors, warnings, dtype and shape checks."""
import math
import threading
import warnings

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import nuvmath
from nuvmath import special, stats

import cdriver as c

# Argument kinds: real (wide), probability, small count, long count.
REAL = st.one_of(st.floats(-50, 50), st.floats(allow_nan=True, allow_infinity=True, width=64),
                 st.sampled_from([0.0, -0.0, 1.0, 0.5, 1e-300, 1e300]))
POS = st.one_of(st.floats(1e-3, 60), st.sampled_from([0.5, 1.0, 2.0, 10.0]))
PROB = st.one_of(st.floats(0, 1), st.sampled_from([0.0, 1.0, 0.5, 1e-12, 1 - 1e-12]))
SMALLN = st.integers(-3, 60)
COUNT = st.integers(-5, 2000)
LONG = st.one_of(st.integers(-5, 2000), st.sampled_from([2**63 - 1, -2**63]))

D, L, I = "d", "l", "i"

# (python function, C name, C result, [(C type, strategy), ...])
SPECIAL = [
    (special.gammainc, "gammp", D, [(D, POS), (D, POS)]),
    (special.gammaincc, "gammq", D, [(D, POS), (D, POS)]),
    (special.gammainc_series, "gser", D, [(D, POS), (D, POS)]),
    (special.gammaincc_fraction, "gcf", D, [(D, POS), (D, POS)]),
    (special.gamma_upper, "UpperIncompleteGamma", D, [(D, POS), (D, POS)]),
    (special.betainc, "betai", D, [(D, POS), (D, POS), (D, PROB)]),
    (special.beta, "beta", D, [(D, REAL), (D, REAL)]),
    (special.multigammaln, "MultivarLnGamma", D, [(I, st.integers(0, 10)), (D, st.floats(5, 100))]),
    (special.eval_hermitenorm, "Hermite", D, [(I, SMALLN), (D, REAL)]),
    (special.bessel_i, "BesselI", D, [(D, st.floats(0, 10)), (D, st.floats(0, 100))]),
    (special.bessel_i0, "BesselI0", D, [(D, REAL)]),
    (special.bessel_i1, "BesselI1", D, [(D, REAL)]),
    (special.izero, "Izero", D, [(D, REAL)]),
    (special.bessi, "bessi", D, [(I, SMALLN), (D, REAL)]),
    (special.bessi0, "bessi0", D, [(D, REAL)]),
    (special.bessi1, "bessi1", D, [(D, REAL)]),
    (stats.log_factorial, "LogFactorial", D, [(L, st.integers(0, 10**9))]),
    (stats.log_choose, "LogChoose", D, [(L, COUNT), (L, COUNT)]),
    (stats.ingamma, "InGamma", D, [(D, POS), (D, POS)]),
    (stats.ingamma_p, "InGammaP", D, [(D, POS), (D, POS)]),
    (stats.ingamma_q, "InGammaQ", D, [(D, POS), (D, POS)]),
    (stats.inbeta, "InBeta", D, [(D, POS), (D, POS), (D, PROB)]),
]

PARAMS = {
    "Bernoulli": [(D, PROB)],
    "Equilikely": [(L, st.integers(-1000, 0)), (L, st.integers(1, 1000))],
    "Binomial": [(L, st.integers(1, 500)), (D, PROB)],
    "Geometric": [(D, PROB)],
    "Pascal": [(L, st.integers(1, 200)), (D, st.floats(0.01, 0.99))],
    "Poisson": [(D, st.floats(0.01, 1000))],
    "Uniform": [(D, st.floats(-10, 0)), (D, st.floats(1, 10))],
    "Exponential": [(D, POS)],
    "Erlang": [(L, st.integers(1, 100)), (D, POS)],
    "Chisquare": [(L, st.integers(1, 300))],
    "Student": [(L, st.integers(1, 300))],
    "Normal": [(D, st.floats(-5, 5)), (D, st.floats(0.1, 5))],
    "Lognormal": [(D, st.floats(-2, 2)), (D, st.floats(0.1, 2))],
}
DISCRETE = {"Bernoulli", "Equilikely", "Binomial", "Geometric", "Pascal", "Poisson"}

DIST = []
for name, params in PARAMS.items():
    ns = getattr(stats, name.lower())
    x = (L, st.integers(-2, 300)) if name in DISCRETE else (D, st.floats(-20, 60))
    DIST.append((ns.pdf, "pdf" + name, D, params + [x]))
    DIST.append((ns.cdf, "cdf" + name, D, params + [x]))
    DIST.append((ns.idf, "idf" + name, L if name in DISCRETE else D, params + [(D, PROB)]))

ALL = SPECIAL + DIST
CT = {D: c.D, L: c.L, I: c.I}


def cfun(cname, res, args):
    return c.fn(cname, CT[res], *[CT[t] for t, _ in args])


def same(py, cv, res):
    if res == D:
        return c.same_bits(py, cv)
    return py == cv


@pytest.mark.parametrize("pyf, cname, res, args", ALL, ids=[a[1] for a in ALL])
@settings(max_examples=60, deadline=None)
@given(data=st.data())
def test_scalar_bits(pyf, cname, res, args, data):
    vals = [data.draw(s) for _, s in args]
    cf = cfun(cname, res, args)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        got = pyf(*vals)
        want = cf(*vals)
    assert isinstance(got, float if res == D else int)
    assert same(got, want, res), (vals, got, want)


@pytest.mark.parametrize("pyf, cname, res, args", ALL, ids=[a[1] for a in ALL])
@settings(max_examples=15, deadline=None)
@given(data=st.data())
def test_broadcast_bits(pyf, cname, res, args, data):
    # Each argument a scalar, a column, a row or a 2-D block: broadcast to (2, 3).
    shapes = [data.draw(st.sampled_from([(), (2, 1), (3,), (2, 3)])) for _ in args]
    arrays = []
    for (t, s), shape in zip(args, shapes):
        n = int(np.prod(shape)) if shape else 1
        vals = [data.draw(s) for _ in range(n)]
        arrays.append(np.array(vals, dtype=np.float64 if t == D else np.int64).reshape(shape))
    cf = cfun(cname, res, args)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        got = pyf(*arrays)
        bshape = np.broadcast_shapes(*shapes)
        want = np.empty(bshape, dtype=np.float64 if res == D else np.int64)
        for idx in np.ndindex(*bshape):
            want[idx] = cf(*[np.broadcast_to(a, bshape)[idx].item() for a in arrays])
    assert isinstance(got, np.ndarray) if bshape else not isinstance(got, np.ndarray)
    assert np.shape(got) == bshape
    assert same(np.asarray(got), want, D) if res == D else np.array_equal(got, want)


def test_out_argument_and_strides():
    x = np.linspace(-3, 3, 24).reshape(4, 6)[:, ::2]       # not contiguous
    out = np.full((4, 3), np.nan)
    r = stats.normal.cdf(0.5, 2.0, x, out=out)
    assert r is out
    want = [c.fn("cdfNormal", c.D, c.D, c.D, c.D)(0.5, 2.0, v) for v in x.ravel()]
    assert c.same_bits(out.ravel(), want)
    # out of another layout: written in place through its strides.
    big = np.zeros((4, 6))
    stats.normal.cdf(0.5, 2.0, x, out=big[:, 1::2])
    assert c.same_bits(big[:, 1::2].ravel(), want)
    # float32 and int inputs are converted
    assert c.same_bits(stats.normal.cdf(0, 1, np.float32(0.25)), stats.normal.cdf(0, 1, float(np.float32(0.25))))
    assert stats.normal.cdf(0, 1, np.array([1, 2], dtype=np.int8)).dtype == np.float64
    # 0-d inputs give a scalar
    assert isinstance(stats.normal.cdf(np.array(0.0), 1.0, np.array(0.3)), float)


@pytest.mark.parametrize("call, exc, text", [
    (lambda: stats.normal.cdf(0, 1, "a"), TypeError, "x:"),
    (lambda: stats.normal.cdf(0, 1, np.array([1j])), TypeError, "x:"),
    (lambda: stats.normal.cdf(0, 1, [object()]), TypeError, "x:"),
    (lambda: stats.binomial.pdf(2.5, 0.3, 1), TypeError, "n:"),
    (lambda: stats.binomial.pdf(np.array([2.0]), 0.3, 1), TypeError, "n:"),
    (lambda: stats.binomial.pdf(2, 0.3, np.array([2**64 - 1], dtype=np.uint64)), TypeError, "x:"),
    (lambda: stats.binomial.pdf(2**63, 0.3, 1), ValueError, "n:"),
    (lambda: special.bessi(2**31, 1.0), ValueError, "n:"),
    (lambda: special.bessi(np.array([2**31]), 1.0), ValueError, "n:"),
    (lambda: stats.normal.cdf(np.zeros(3), 1, np.zeros(4)), ValueError, "broadcast"),
    (lambda: stats.normal.cdf(0, 1, np.zeros(3), out=np.zeros(4)), ValueError, "out"),
    (lambda: stats.normal.cdf(0, 1, np.zeros(3), out=np.zeros(3, dtype=np.float32)), TypeError, "out"),
    (lambda: stats.normal.cdf(0, 1, np.zeros(3), out=[0, 0, 0]), TypeError, "out"),
    (lambda: stats.binomial.idf(3, 0.5, np.zeros(3), out=np.zeros(3)), TypeError, "out"),
])
def test_bad_arguments(call, exc, text):
    with pytest.raises(exc, match=text):
        call()


def test_ro_out_rejected():
    out = np.zeros(3)
    out.flags.writeable = False
    with pytest.raises(ValueError, match="out"):
        stats.normal.cdf(0, 1, np.zeros(3), out=out)


def test_empty_and_nan():
    assert stats.normal.cdf(0, 1, np.zeros((0, 3))).shape == (0, 3)
    assert math.isnan(stats.normal.cdf(0, 1, math.nan))


BETAI_TEXT = "\n\n ERROR: 0.0 < 'x' =    1.500e+00 > 1.0 in routine betai \n"


def test_domain_error_carries_library_text():
    with pytest.raises(nuvmath.DomainError) as e:
        special.betainc(2.0, 3.0, 1.5)
    assert str(e.value) == BETAI_TEXT and e.value.routine == "betai" and e.value.code == 4
    with pytest.raises(nuvmath.DomainError) as e:
        special.gammainc_series(1.0, -1.0)
    assert str(e.value) == "\n ERROR15: x < 0.0 in routine gser(). \n\n"
    # In a broadcast call: the other elements are computed, then the error is raised.
    out = np.zeros(3)
    with pytest.raises(nuvmath.DomainError):
        special.betainc(2.0, 3.0, np.array([0.5, 1.5, 0.2]), out=out)
    assert out[0] == special.betainc(2.0, 3.0, 0.5) and math.isnan(out[1])
    # and the next call is clean
    assert special.betainc(2.0, 3.0, 0.5) == out[0]


def test_no_convergence_error():
    with pytest.raises(nuvmath.NoConvergenceError) as e:
        special.betainc_fraction(1e6, 1e6, 0.4999)
    assert str(e.value) == "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n"


def test_gsl_error_raised():
    # Routed (the default): the library's message and code.
    with pytest.raises(nuvmath.GSLError) as e:
        special.multigammaln(2, 0.0)
    assert str(e.value) == "\n ERROR: GSL error 1 in MultivarLnGamma(): domain error\n"
    assert e.value.routine == "MultivarLnGamma" and e.value.code == 6
    out = np.zeros(2)
    with pytest.raises(nuvmath.GSLError):
        special.multigammaln(np.array([2, 2]), np.array([0.0, 3.0]), out=out)
    assert math.isnan(out[0]) and out[1] == special.multigammaln(2, 3.0)
    # Not routed: GSL's own reason through the package's GSL handler; never an abort.
    assert nuvmath.route_gsl_errors(False) is True
    try:
        with pytest.raises(nuvmath.GSLError, match="domain error"):
            special.multigammaln(2, 0.0)
    finally:
        assert nuvmath.route_gsl_errors(True) is False


def test_warnings_text_unchanged():
    with warnings.catch_warnings(record=True) as w:
        warnings.simplefilter("always")
        assert special.gammainc(-1.0, 1.0) == 0.0
        assert special.gammaincc(-1.0, 2.0) == 0.0
    assert [str(x.message) for x in w] == ["\n ERROR12: Invalid arguments in gammp(). \n",
                                          "\n ERROR13: Invalid arguments in gammq(): a:-1.000000e+00 x:2.000000e+00. \n"]
    assert all(x.category is nuvmath.NuvmathWarning for x in w)
    assert [x.message.code for x in w] == [2, 2]
    with warnings.catch_warnings():
        warnings.simplefilter("error", nuvmath.NuvmathWarning)
        with pytest.raises(nuvmath.NuvmathWarning):
            special.gammainc(-1.0, 1.0)


def test_inbeta_warning_and_quiet_stdout(capsys):
    with pytest.warns(nuvmath.NuvmathWarning, match="WARNING989"):
        stats.inbeta(1e7, 1e7, 0.5)
    assert capsys.readouterr().out == ""


def test_exceptions_under_threads():
    errors, results = [], []

    def work(k):
        try:
            for i in range(200):
                if (i + k) % 3 == 0:
                    try:
                        special.betainc(2.0, 3.0, np.full(100, 1.5))
                        errors.append("no exception")
                    except nuvmath.DomainError as e:
                        if str(e) != BETAI_TEXT:
                            errors.append(str(e))
                else:
                    r = special.betainc(2.0, 3.0, np.full(100, 0.25))
                    if not np.all(r == special.betainc(2.0, 3.0, 0.25)):
                        errors.append("wrong value")
            results.append(k)
        except Exception as e:   # pragma: no cover - reported below
            errors.append(repr(e))

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors and sorted(results) == list(range(8))

