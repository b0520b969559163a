"""The accurate forms in nuvmath.stats (sf, isf, cdf_accurate, pdf_accurate,
idf_accurate in each distribution's namespace; gamma_p ... beta_ic_inv): the
same bits as their C functions in nuvmath_ext.h, broadcasting, and the upper
tail where the classic cdf rounds to 1."""
import numpy as np
import pytest

from nuvmath import stats

import cdriver as c

D, L = c.D, c.L

# (namespace, C name, parameter C types and values)
DISTS = [
    ("bernoulli", "bernoulli", "pmf", [(D, 0.3)]),
    ("equilikely", "equilikely", "pmf", [(L, -3), (L, 17)]),
    ("binomial", "binomial", "pmf", [(L, 10 ** 9), (D, 0.25)]),
    ("geometric", "geometric", "pmf", [(D, 0.9)]),
    ("pascal", "pascal", "pmf", [(L, 40), (D, 0.6)]),
    ("poisson", "poisson", "pmf", [(D, 1e12)]),
    ("uniform", "uniform", "pdf", [(D, -1.0), (D, 3.0)]),
    ("exponential", "exponential", "pdf", [(D, 2.5)]),
    ("erlang", "erlang", "pdf", [(L, 10 ** 6), (D, 0.5)]),
    ("chisquare", "chisquare", "pdf", [(D, 3e6)]),
    ("student", "student", "pdf", [(D, 7.5)]),
    ("normal", "normal", "pdf", [(D, 1.0), (D, 2.0)]),
    ("lognormal", "lognormal", "pdf", [(D, 0.5), (D, 1.5)]),
]


@pytest.mark.parametrize("ns, cname, density, params", DISTS, ids=[d[0] for d in DISTS])
def test_accurate_forms_have_the_c_bits(ns, cname, density, params):
    space = getattr(stats, ns)
    types = [t for t, _ in params]
    vals = [v for _, v in params]
    xs = np.array([-1.0, 0.0, 0.5, 2.0, 7.0, 2.5e8, 1e12 + 3e6, 3.01e6, 1e30])
    us = np.array([0.0, 1e-300, 1e-9, 0.25, 0.5, 0.999, 1.0])
    for py, suffix, pts in ((space.pdf_accurate, density, xs), (space.cdf_accurate, "cdf", xs), (space.sf, "sf", xs),
                            (space.idf_accurate, "idf", us), (space.isf, "isf", us)):
        f = c.fn("nuvmath_%s_%s" % (cname, suffix), D, *(types + [D]))
        got = py(*vals, pts)
        want = np.array([f(*(vals + [float(p)])) for p in pts])
        assert c.same_bits(got, want), (ns, suffix, got, want)


def test_ratios_have_the_c_bits_and_broadcast():
    a = np.array([[0.5], [30.0], [1e10]])
    x = np.array([0.1, 29.0, 1e10 + 1e5])
    for name in ("gamma_p", "gamma_q"):
        f = c.fn("nuvmath_" + name, D, D, D)
        got = getattr(stats, name)(a, x)
        want = np.array([[f(float(ai), float(xi)) for xi in x] for ai in a[:, 0]])
        assert got.shape == (3, 3) and c.same_bits(got, want)
    p = np.array([1e-20, 0.3, 0.9])
    for name in ("gamma_p_inv", "gamma_q_inv"):
        f = c.fn("nuvmath_" + name, D, D, D)
        assert c.same_bits(getattr(stats, name)(7.5, p), np.array([f(7.5, float(v)) for v in p]))
    for name in ("beta_i", "beta_ic", "beta_i_inv", "beta_ic_inv"):
        f = c.fn("nuvmath_" + name, D, D, D, D)
        assert c.same_bits(getattr(stats, name)(2.0, 3.0, p), np.array([f(2.0, 3.0, float(v)) for v in p]))


def test_sf_is_the_upper_tail_where_the_cdf_is_one():
    assert stats.normal.cdf_accurate(0, 1, 30) == 1.0
    assert 0 < stats.normal.sf(0, 1, 30) < 1e-190
    assert stats.normal.isf(0, 1, stats.normal.sf(0, 1, 30)) == pytest.approx(30, rel=1e-13)
    assert stats.poisson.isf(1e4, stats.poisson.sf(1e4, 10500)) == 10500
