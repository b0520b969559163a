"""No memory growth over 10^5 calls of each kind: Python allocations
(tracemalloc) and the process's resident size both stay flat. The calls
are the cheapest of each kind, so that the whole file takes seconds."""
import math
import resource
import tracemalloc
import warnings

import numpy as np
import pytest

import nuvmath
from nuvmath import integrate, linalg, rotation, sort, special, stats

N = 100_000
WARM = 2_000


def rss_kib():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * resource.getpagesize() // 1024


def expect(exc, f):
    def call():
        try:
            f()
        except exc:
            return
        raise AssertionError("no exception")
    return call


X4 = np.linspace(0.1, 0.9, 4)
A3 = np.array([[4.0, 1.0, 0.5], [1.0, 3.0, 0.2], [0.5, 0.2, 2.0]])
NOT_PD = np.array([[1.0, 2.0], [2.0, 1.0]])
KEYS = np.array([3.0, 1.0, 2.0])

KINDS = {
    "scalar": lambda: stats.normal.cdf(0.0, 1.0, 0.5),
    "broadcast": lambda: special.betainc(2.0, 3.0, X4),
    "out": lambda: stats.normal.pdf(0.0, 1.0, X4, out=X4.copy()),
    "domain_error": expect(nuvmath.DomainError, lambda: special.betainc(2.0, 3.0, 1.5)),
    "type_error": expect(TypeError, lambda: stats.binomial.pdf(1.5, 0.5, 1)),
    "warning": lambda: special.gammainc(-1.0, 1.0),
    "linalg": lambda: linalg.cholesky(A3),
    "not_pd": expect(nuvmath.NotPositiveDefiniteError, lambda: linalg.cholesky(NOT_PD)),
    "shape_error": expect(ValueError, lambda: linalg.matmul(A3, NOT_PD)),
    "eigen": lambda: linalg.eigh(A3),
    "rotation": lambda: rotation.axis_angle(np.eye(3)),
    "integrate": lambda: integrate.romberg(math.exp, 0.0, 1.0, maxsteps=2),
    "integrand_error": expect(ZeroDivisionError, lambda: integrate.romberg(lambda x: 1 / 0, 0.0, 1.0, maxsteps=2)),
    "sort": lambda: sort.sort(KEYS.copy(), np.arange(3)),
}


@pytest.mark.parametrize("kind", sorted(KINDS))
def test_no_growth(kind):
    f = KINDS[kind]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for _ in range(WARM):
            f()
        tracemalloc.start()
        rss0 = rss_kib()
        snap0 = tracemalloc.take_snapshot()
        for _ in range(N):
            f()
        snap1 = tracemalloc.take_snapshot()
        rss1 = rss_kib()
        tracemalloc.stop()
    grown = sum(s.size_diff for s in snap1.compare_to(snap0, "filename"))
    # A leak of a single byte per call would show as 100 kB.
    assert grown < 64 * 1024, f"{kind}: Python allocations grew by {grown} bytes over {N} calls"
    assert rss1 - rss0 < 2048, f"{kind}: resident size grew by {rss1 - rss0} KiB over {N} calls"
