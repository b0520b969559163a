"""Benchmarks of the Python package (never part of the tests).

    /usr/bin/python3 python/bench/bench.py        (nuvmath importable: installed, or PYTHONPATH)

1. A broadcast call over 10^6 elements against a C loop over the same calls
   (python/bench/c_loop.c, built here with cc against the library the package
   carries): target within 10 %.
2. The time of one scalar call: target at most 1 microsecond.
3. Each broadcast cdf over 10^6 points against scipy.stats' cdf of the same
   distribution: the ratio of times.
Times are the best of several runs; the machine is shared, so run pinned
(taskset -c N) and compare side by side.
"""
import os
import platform
import subprocess
import sys
import tempfile
import time
import timeit

import numpy as np

import nuvmath
from nuvmath import special, stats

N = 1_000_000
REPS = 7


def cpu():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor()


def best(f, reps=REPS):
    t = []
    for _ in range(reps):
        t0 = time.perf_counter()
        f()
        t.append(time.perf_counter() - t0)
    return min(t)


def c_loop_ns(tmp, fn):
    pkg = os.path.dirname(nuvmath.__file__)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    exe = os.path.join(tmp, "c_loop")
    if not os.path.exists(exe):
        subprocess.check_call(["cc", "-O2", "-ffp-contract=off", "-I", os.path.join(root, "include"),
                               os.path.join(os.path.dirname(os.path.abspath(__file__)), "c_loop.c"),
                               "-o", exe, "-L", pkg, "-lnuvmath", "-lgsl", "-lgslcblas", "-lm",
                               f"-Wl,-rpath,{pkg}"])
    out = subprocess.check_output([exe, fn, str(N), str(REPS)], text=True).split()
    return float(out[0]), float(out[1])


def main():
    print(f"CPU: {cpu()}; Python {platform.python_version()}, numpy {np.__version__}; "
          f"affinity {sorted(os.sched_getaffinity(0))}")
    x = np.linspace(-5.0, 5.0, N, endpoint=False)
    out = np.empty(N)
    print("\n1. broadcast call over 10^6 elements vs a C loop (ns per element)")
    print("| function | C loop | nuvmath (out=) | nuvmath (new array) | ratio |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for fn, call in [("cdfNormal", lambda o: stats.normal.cdf(0.0, 1.0, x, out=o)),
                         ("pdfNormal", lambda o: stats.normal.pdf(0.0, 1.0, x, out=o)),
                         ("cdfExponential", lambda o: stats.exponential.cdf(1.0, x, out=o)),
                         ("cdfStudent", lambda o: stats.student.cdf(5, x, out=o))]:
            # interleaved: C, Python, C, Python; the best of each
            c1, csum = c_loop_ns(tmp, fn)
            p1 = best(lambda: call(out)) / N * 1e9
            a1 = best(lambda: call(None)) / N * 1e9
            c2, _ = c_loop_ns(tmp, fn)
            p2 = best(lambda: call(out)) / N * 1e9
            c, p = min(c1, c2), min(p1, p2)
            assert abs(float(np.sum(out)) - csum) <= 1e-6 * abs(csum) + 1e-9
            print(f"| {fn} | {c:.1f} | {p:.1f} | {a1:.1f} | {p / c:.3f} |")

    print("\n2. one scalar call (ns)")
    print("| call | ns |")
    print("|---|---|")
    for label, stmt in [("stats.normal.cdf(0.0, 1.0, 0.5)", lambda: stats.normal.cdf(0.0, 1.0, 0.5)),
                        ("stats.exponential.cdf(1.0, 0.5)", lambda: stats.exponential.cdf(1.0, 0.5)),
                        ("stats.binomial.pdf(10, 0.3, 4)", lambda: stats.binomial.pdf(10, 0.3, 4)),
                        ("special.beta(2.0, 3.0)", lambda: special.beta(2.0, 3.0)),
                        ("special.betainc(2.0, 3.0, 0.4)", lambda: special.betainc(2.0, 3.0, 0.4)),
                        ("math.erf(0.5) (for scale)", None)]:
        if stmt is None:
            import math
            stmt = lambda: math.erf(0.5)
        n = 200_000
        t = min(timeit.repeat(stmt, number=n, repeat=5)) / n * 1e9
        print(f"| `{label}` | {t:.0f} |")

    try:
        import scipy
        import scipy.stats as ss
    except ImportError:
        print("\n3. scipy not installed: no comparison")
        return
    print(f"\n3. broadcast cdf over 10^6 points vs scipy.stats {scipy.__version__} (ms; ratio = scipy / nuvmath)")
    print("| distribution | nuvmath | scipy.stats | ratio | max abs difference |")
    print("|---|---|---|---|---|")
    k = np.arange(N) % 60
    u = np.linspace(0.0, 20.0, N)
    cases = [
        ("bernoulli", lambda: stats.bernoulli.cdf(0.3, k), lambda: ss.bernoulli.cdf(k, 0.3)),
        ("equilikely", lambda: stats.equilikely.cdf(0, 59, k), lambda: ss.randint.cdf(k, 0, 60)),
        ("binomial", lambda: stats.binomial.cdf(60, 0.3, k), lambda: ss.binom.cdf(k, 60, 0.3)),
        ("geometric", lambda: stats.geometric.cdf(0.9, k), lambda: ss.geom.cdf(k + 1, 0.1)),
        ("pascal", lambda: stats.pascal.cdf(5, 0.7, k), lambda: ss.nbinom.cdf(k, 5, 0.3)),
        ("poisson", lambda: stats.poisson.cdf(20.0, k), lambda: ss.poisson.cdf(k, 20.0)),
        ("uniform", lambda: stats.uniform.cdf(0.0, 20.0, u), lambda: ss.uniform.cdf(u, 0.0, 20.0)),
        ("exponential", lambda: stats.exponential.cdf(3.0, u), lambda: ss.expon.cdf(u, scale=3.0)),
        ("erlang", lambda: stats.erlang.cdf(4, 2.0, u), lambda: ss.gamma.cdf(u, 4, scale=2.0)),
        ("chisquare", lambda: stats.chisquare.cdf(7, u), lambda: ss.chi2.cdf(u, 7)),
        ("student", lambda: stats.student.cdf(5, u - 10.0), lambda: ss.t.cdf(u - 10.0, 5)),
        ("normal", lambda: stats.normal.cdf(10.0, 3.0, u), lambda: ss.norm.cdf(u, 10.0, 3.0)),
        ("lognormal", lambda: stats.lognormal.cdf(1.0, 0.5, u), lambda: ss.lognorm.cdf(u, 0.5, scale=np.e)),
    ]
    for name, ours, theirs in cases:
        a, b = ours(), theirs()
        t1, t2 = best(ours, 3), best(theirs, 3)
        t1, t2 = min(t1, best(ours, 3)), min(t2, best(theirs, 3))
        print(f"| {name} | {t1 * 1e3:.1f} | {t2 * 1e3:.1f} | {t2 / t1:.2f} | {np.max(np.abs(a - b)):.1e} |")


if __name__ == "__main__":
    sys.exit(main())
