#!/usr/bin/python3
# Time per value of every accurate form (nuvmath_ext.h: the incomplete gamma
# and beta ratios and their inverses, each distribution's pmf or pdf, cdf,
# sf, idf and isf) side by side with scipy's same function on the same
# parameter and argument arrays, in one process on one core.
#
# Ours: a compiled loop (bench/accurate_loop.c, built here with cc) calls the
# function through its pointer in the shared object for every element of the
# arrays, timed around the whole loop. scipy: every public form of the same
# function is timed on the same arrays (the scipy.special ufunc where one
# exists, the scipy.stats method, and for the normal family the ufunc on the
# standardised argument), and the fastest is the reference, named in the
# table. scipy.stats pays a fixed cost per call of some tens of microseconds;
# over 10^4 values that is a few ns per value, included as a host pays it.
# The rounds of ours and scipy's forms are interleaved, the table is timed in
# several passes, and each side keeps its best: on a shared machine other work
# only adds time.
#
# Every row is checked for agreement with scipy (median relative difference),
# so that a wrong parameter mapping cannot pass as a timing; rows where scipy
# itself is inaccurate (huge parameters, far tails) show it there.
#
# Usage: bench/accurate_vs_scipy.py path/to/libnuvmath.so [options]
#   --n N          values per row (default 10000)
#   --reps R       interleaved rounds in each pass (default 5)
#   --runs P       passes over the whole table, each row keeping its best (default 3)
#   --filter RE    only the functions whose name matches RE
#   --json FILE    write the raw times
#   --old LIB      also time LIB (an older build) interleaved: before/after
# Run it pinned: taskset -c 12 bench/accurate_vs_scipy.py build/lib/libnuvmath.so
import argparse
import ctypes
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np
import scipy
import scipy.special as sc
import scipy.stats as st

# The shared object leaves GSL and libm to the host.
ctypes.CDLL("libgslcblas.so.0", mode=ctypes.RTLD_GLOBAL)
ctypes.CDLL("libgsl.so.27", mode=ctypes.RTLD_GLOBAL)
HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = {"dd": 0, "ddd": 1, "ldd": 2, "lld": 3}


def build_loop():
    # The loaded object stays mapped once its file is gone: build, load, remove.
    with tempfile.TemporaryDirectory(prefix="accurate_loop.") as scratch:
        out = os.path.join(scratch, "accurate_loop.so")
        subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", out, os.path.join(HERE, "accurate_loop.c")])
        lib = ctypes.CDLL(out)
    lib.accurate_loop.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
                                  ctypes.c_void_p, ctypes.c_void_p, ctypes.c_long]
    lib.accurate_loop.restype = ctypes.c_double
    return lib


class Ours:
    """The accurate forms of one shared object, called from the compiled loop."""

    def __init__(self, path, loop):
        self.lib = ctypes.CDLL(os.path.abspath(path))
        self.loop = loop

    def call(self, name, kind, p1, p2, x, out=None):
        f = ctypes.cast(getattr(self.lib, name), ctypes.c_void_p).value
        if out is None:
            out = np.empty_like(x)
        t = self.loop.accurate_loop(KINDS[kind], f, p1.ctypes.data, p2.ctypes.data, x.ctypes.data,
                                    out.ctypes.data, x.size)
        return t, out


# ---- parameter generators: (rng, n) -> (p1, p2) -------------------------
def logu(rng, n, lo, hi):
    return np.exp(rng.uniform(math.log(lo), math.log(hi), n))


def ints(a):
    return np.ascontiguousarray(np.floor(a).astype(np.int64))


ZERO = None  # the unused second parameter


def one(gen):
    return lambda rng, n: (gen(rng, n), np.zeros(n))


# ---- the families ---------------------------------------------------------
# roles: den (pmf/pdf), cdf, sf, idf, isf. The arguments of den/cdf/sf come
# from our own idf/isf at probabilities u: "bulk" u ~ U[0.02, 0.98] (den, cdf
# and sf at quantiles of the bulk); "tail" u log-uniform in [1e-280, 1e-20],
# the cdf's x from the lower tail, the sf's and density's from the upper tail,
# the inverses at those probabilities.
FAMILIES = []


def family(prefix, kind, roles, sets, scipy_forms, names=None, den="pmf"):
    FAMILIES.append(dict(prefix=prefix, kind=kind, roles=roles, sets=sets, scipy=scipy_forms,
                         names=names or {r: "nuvmath_%s_%s" % (prefix, den if r == "den" else r) for r in roles}))


def S(label, region, gen):
    return (label, region, gen)


def where(role, region):
    """The arguments' region, as the table names it."""
    if region == "bulk":
        return {"idf": "p 0.02..0.98", "isf": "q 0.02..0.98"}.get(role, "x at quantiles 0.02..0.98")
    return {"cdf": "lower tail, cdf 1e-280..1e-20", "sf": "upper tail, sf 1e-280..1e-20",
            "den": "upper tail, sf 1e-280..1e-20", "idf": "p 1e-280..1e-20", "isf": "q 1e-280..1e-20"}[role]


# incomplete gamma: P, Q and their inverses
family("gamma", "dd", ["cdf", "sf", "idf", "isf"],
       [S("a 0.5..50", "bulk", one(lambda r, n: logu(r, n, 0.5, 50))),
        S("a 1e4..1e10", "bulk", one(lambda r, n: logu(r, n, 1e4, 1e10))),
        S("a 1e-3..0.5", "bulk", one(lambda r, n: logu(r, n, 1e-3, 0.5))),
        S("a 0.5..50", "tail", one(lambda r, n: logu(r, n, 0.5, 50)))],
       {"cdf": [("special.gammainc", lambda a, b, x: sc.gammainc(a, x))],
        "sf": [("special.gammaincc", lambda a, b, x: sc.gammaincc(a, x))],
        "idf": [("special.gammaincinv", lambda a, b, u: sc.gammaincinv(a, u))],
        "isf": [("special.gammainccinv", lambda a, b, q: sc.gammainccinv(a, q))]},
       names={"cdf": "nuvmath_gamma_p", "sf": "nuvmath_gamma_q", "idf": "nuvmath_gamma_p_inv",
              "isf": "nuvmath_gamma_q_inv"})

# incomplete beta: I, 1 - I and their inverses (scipy 1.10 has no direct
# complement: I_(1-x)(b, a) is its fastest form, the beta distribution's sf the
# accurate one)
two = lambda g1, g2: (lambda r, n: (g1(r, n), g2(r, n)))
family("beta", "ddd", ["cdf", "sf", "idf", "isf"],
       [S("a, b 0.5..20", "bulk", two(lambda r, n: logu(r, n, 0.5, 20), lambda r, n: logu(r, n, 0.5, 20))),
        S("a, b 1e3..1e7", "bulk", two(lambda r, n: logu(r, n, 1e3, 1e7), lambda r, n: logu(r, n, 1e3, 1e7))),
        S("a 0.01..1, b 1..1e4", "bulk", two(lambda r, n: logu(r, n, 0.01, 1), lambda r, n: logu(r, n, 1, 1e4))),
        S("a, b 0.5..20", "tail", two(lambda r, n: logu(r, n, 0.5, 20), lambda r, n: logu(r, n, 0.5, 20)))],
       {"cdf": [("special.betainc", lambda a, b, x: sc.betainc(a, b, x))],
        "sf": [("special.betainc(b, a, 1 - x)", lambda a, b, x: sc.betainc(b, a, 1 - x)),
               ("stats.beta.sf", lambda a, b, x: st.beta.sf(x, a, b))],
        "idf": [("special.betaincinv", lambda a, b, u: sc.betaincinv(a, b, u))],
        "isf": [("1 - special.betaincinv(b, a, q)", lambda a, b, q: 1 - sc.betaincinv(b, a, q)),
                ("stats.beta.isf", lambda a, b, q: st.beta.isf(q, a, b))]},
       names={"cdf": "nuvmath_beta_i", "sf": "nuvmath_beta_ic", "idf": "nuvmath_beta_i_inv",
              "isf": "nuvmath_beta_ic_inv"})

D5 = ["den", "cdf", "sf", "idf", "isf"]


def stats_forms(dist, args, xmap=lambda x: x, umap=lambda k: k, den="pmf"):
    """The scipy.stats methods of dist with parameters args(p1, p2)."""
    return {"den": [("stats.%s.%s" % (dist.name, den), lambda a, b, x: getattr(dist, den)(xmap(x), *args(a, b)))],
            "cdf": [("stats.%s.cdf" % dist.name, lambda a, b, x: dist.cdf(xmap(x), *args(a, b)))],
            "sf": [("stats.%s.sf" % dist.name, lambda a, b, x: dist.sf(xmap(x), *args(a, b)))],
            "idf": [("stats.%s.ppf" % dist.name, lambda a, b, u: umap(dist.ppf(u, *args(a, b))))],
            "isf": [("stats.%s.isf" % dist.name, lambda a, b, q: umap(dist.isf(q, *args(a, b))))]}


def add(forms, role, label, fn):
    forms[role].append((label, fn))
    return forms


family("bernoulli", "dd", D5,
       [S("p 0.01..0.99", "bulk", one(lambda r, n: r.uniform(0.01, 0.99, n)))],
       stats_forms(st.bernoulli, lambda p, _: (p,)))

family("equilikely", "lld", D5,
       [S("a, b within +-100", "bulk", lambda r, n: (ints(r.uniform(-100, 0, n)), ints(r.uniform(1, 100, n)))),
        S("a, b within +-1e12", "bulk", lambda r, n: (ints(r.uniform(-1e12, 0, n)), ints(r.uniform(1, 1e12, n))))],
       stats_forms(st.randint, lambda a, b: (a, b + 1)))

fam = stats_forms(st.binom, lambda n_, p: (n_, p))
add(fam, "cdf", "special.bdtr", lambda n_, p, k: sc.bdtr(k, n_, p))
add(fam, "sf", "special.bdtrc", lambda n_, p, k: sc.bdtrc(k, n_, p))
family("binomial", "ldd", D5,
       [S("n 10..1000, p 0.05..0.95", "bulk", lambda r, n: (ints(logu(r, n, 10, 1000)), r.uniform(0.05, 0.95, n))),
        S("n 1e6..1e12, p 0.05..0.95", "bulk", lambda r, n: (ints(logu(r, n, 1e6, 1e12)), r.uniform(0.05, 0.95, n))),
        S("n 10..1000, p 0.05..0.95", "tail", lambda r, n: (ints(logu(r, n, 10, 1000)), r.uniform(0.05, 0.95, n)))],
       fam)

family("geometric", "dd", D5,
       [S("p 0.05..0.95", "bulk", one(lambda r, n: r.uniform(0.05, 0.95, n))),
        S("1 - p 1e-9..1e-3", "bulk", one(lambda r, n: 1 - logu(r, n, 1e-9, 1e-3))),
        S("p 0.05..0.95", "tail", one(lambda r, n: r.uniform(0.05, 0.95, n)))],
       stats_forms(st.geom, lambda p, _: (1 - p,), xmap=lambda x: x + 1, umap=lambda k: k - 1))

fam = stats_forms(st.nbinom, lambda n_, p: (n_, 1 - p))
add(fam, "cdf", "special.nbdtr", lambda n_, p, k: sc.nbdtr(k, n_, 1 - p))
add(fam, "sf", "special.nbdtrc", lambda n_, p, k: sc.nbdtrc(k, n_, 1 - p))
family("pascal", "ldd", D5,
       [S("n 1..100, p 0.05..0.95", "bulk", lambda r, n: (ints(logu(r, n, 1, 100)), r.uniform(0.05, 0.95, n))),
        S("n 1e5..1e9, p 0.05..0.95", "bulk", lambda r, n: (ints(logu(r, n, 1e5, 1e9)), r.uniform(0.05, 0.95, n))),
        S("n 1..100, p 0.05..0.95", "tail", lambda r, n: (ints(logu(r, n, 1, 100)), r.uniform(0.05, 0.95, n)))],
       fam)

fam = stats_forms(st.poisson, lambda m, _: (m,))
add(fam, "cdf", "special.pdtr", lambda m, _, k: sc.pdtr(k, m))
add(fam, "sf", "special.pdtrc", lambda m, _, k: sc.pdtrc(k, m))
family("poisson", "dd", D5,
       [S("m 0.5..100", "bulk", one(lambda r, n: logu(r, n, 0.5, 100))),
        S("m 1e4..1e12", "bulk", one(lambda r, n: logu(r, n, 1e4, 1e12))),
        S("m 0.5..100", "tail", one(lambda r, n: logu(r, n, 0.5, 100)))],
       fam)

family("uniform", "ddd", D5,
       [S("a -10..0, b 1..10", "bulk", two(lambda r, n: r.uniform(-10, 0, n), lambda r, n: r.uniform(1, 10, n)))],
       stats_forms(st.uniform, lambda a, b: (a, b - a), den="pdf"), den="pdf")

family("exponential", "dd", D5,
       [S("m 0.1..10", "bulk", one(lambda r, n: logu(r, n, 0.1, 10))),
        S("m 0.1..10", "tail", one(lambda r, n: logu(r, n, 0.1, 10)))],
       stats_forms(st.expon, lambda m, _: (0, m), den="pdf"), den="pdf")

fam = stats_forms(st.gamma, lambda n_, b: (n_, 0, b), den="pdf")
add(fam, "cdf", "special.gdtr", lambda n_, b, x: sc.gdtr(1 / b, n_, x))
add(fam, "sf", "special.gdtrc", lambda n_, b, x: sc.gdtrc(1 / b, n_, x))
add(fam, "idf", "special.gammaincinv * b", lambda n_, b, u: sc.gammaincinv(n_, u) * b)
add(fam, "isf", "special.gammainccinv * b", lambda n_, b, q: sc.gammainccinv(n_, q) * b)
family("erlang", "ldd", D5,
       [S("n 1..100, b 0.1..10", "bulk", lambda r, n: (ints(logu(r, n, 1, 100)), logu(r, n, 0.1, 10))),
        S("n 1e4..1e9, b 0.1..10", "bulk", lambda r, n: (ints(logu(r, n, 1e4, 1e9)), logu(r, n, 0.1, 10))),
        S("n 1..100, b 0.1..10", "tail", lambda r, n: (ints(logu(r, n, 1, 100)), logu(r, n, 0.1, 10)))],
       fam, den="pdf")

fam = stats_forms(st.chi2, lambda n_, _: (n_,), den="pdf")
add(fam, "cdf", "special.chdtr", lambda n_, _, x: sc.chdtr(n_, x))
add(fam, "sf", "special.chdtrc", lambda n_, _, x: sc.chdtrc(n_, x))
add(fam, "idf", "2 special.gammaincinv(n/2, u)", lambda n_, _, u: 2 * sc.gammaincinv(n_ / 2, u))
add(fam, "isf", "special.chdtri", lambda n_, _, q: sc.chdtri(n_, q))
family("chisquare", "dd", D5,
       [S("n 1..100", "bulk", one(lambda r, n: logu(r, n, 1, 100))),
        S("n 1e4..1e10", "bulk", one(lambda r, n: logu(r, n, 1e4, 1e10))),
        S("n 1..100", "tail", one(lambda r, n: logu(r, n, 1, 100)))],
       fam, den="pdf")

fam = stats_forms(st.norm, lambda m, s: (m, s), den="pdf")
add(fam, "cdf", "special.ndtr((x - m)/s)", lambda m, s, x: sc.ndtr((x - m) / s))
add(fam, "sf", "special.ndtr((m - x)/s)", lambda m, s, x: sc.ndtr((m - x) / s))
add(fam, "idf", "m + s special.ndtri(u)", lambda m, s, u: m + s * sc.ndtri(u))
add(fam, "isf", "m - s special.ndtri(q)", lambda m, s, q: m - s * sc.ndtri(q))
family("normal", "ddd", D5,
       [S("m -10..10, s 0.1..10", "bulk", two(lambda r, n: r.uniform(-10, 10, n), lambda r, n: logu(r, n, 0.1, 10))),
        S("m -10..10, s 0.1..10", "tail", two(lambda r, n: r.uniform(-10, 10, n), lambda r, n: logu(r, n, 0.1, 10)))],
       fam, den="pdf")

fam = stats_forms(st.lognorm, lambda a, b: (b, 0, np.exp(a)), den="pdf")
add(fam, "cdf", "special.ndtr((log x - a)/b)", lambda a, b, x: sc.ndtr((np.log(x) - a) / b))
add(fam, "sf", "special.ndtr((a - log x)/b)", lambda a, b, x: sc.ndtr((a - np.log(x)) / b))
add(fam, "idf", "exp(a + b special.ndtri(u))", lambda a, b, u: np.exp(a + b * sc.ndtri(u)))
add(fam, "isf", "exp(a - b special.ndtri(q))", lambda a, b, q: np.exp(a - b * sc.ndtri(q)))
family("lognormal", "ddd", D5,
       [S("a -2..2, b 0.1..2", "bulk", two(lambda r, n: r.uniform(-2, 2, n), lambda r, n: logu(r, n, 0.1, 2))),
        S("a -2..2, b 0.1..2", "tail", two(lambda r, n: r.uniform(-2, 2, n), lambda r, n: logu(r, n, 0.1, 2)))],
       fam, den="pdf")

fam = stats_forms(st.t, lambda n_, _: (n_,), den="pdf")
add(fam, "cdf", "special.stdtr", lambda n_, _, x: sc.stdtr(n_, x))
add(fam, "sf", "special.stdtr(n, -x)", lambda n_, _, x: sc.stdtr(n_, -x))
add(fam, "idf", "special.stdtrit", lambda n_, _, u: sc.stdtrit(n_, u))
add(fam, "isf", "-special.stdtrit(n, q)", lambda n_, _, q: -sc.stdtrit(n_, q))
family("student", "dd", D5,
       [S("n 1..100", "bulk", one(lambda r, n: logu(r, n, 1, 100))),
        S("n 1e4..1e12", "bulk", one(lambda r, n: logu(r, n, 1e4, 1e12))),
        S("n 0.1..1", "bulk", one(lambda r, n: logu(r, n, 0.1, 1))),
        S("n 1..100", "tail", one(lambda r, n: logu(r, n, 1, 100)))],
       fam, den="pdf")


def arguments(ours, fam, role, region, p1, p2, rng, n):
    """The argument array of role for these parameters (see above)."""
    if region == "bulk":
        u = rng.uniform(0.02, 0.98, n)
    else:
        u = logu(rng, n, 1e-280, 1e-20)
    if role in ("idf", "isf"):
        return u
    inv = fam["names"]["idf" if role == "cdf" and region == "tail" else "isf" if region == "tail" else "idf"]
    return ours.call(inv, fam["kind"], p1, p2, u)[1]


def survives(fn, *args):
    """Whether fn(*args) returns at all: some of scipy's inverses stop the
    process (a failed assertion) on far-tail arguments; such a form is left
    out of the row."""
    pid = os.fork()
    if pid == 0:
        try:
            os.dup2(os.open(os.devnull, os.O_WRONLY), 2)
            fn(*args)
        finally:
            os._exit(0)
    _, status = os.waitpid(pid, 0)
    return os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0


def cpu_name():
    info = {}
    with open("/proc/cpuinfo") as f:
        for line in f:
            if ":" in line:
                k, v = line.split(":", 1)
                info.setdefault(k.strip(), v.strip())
            if not line.strip() and info:
                break
    return "%s, family %s model %s" % (info.get("model name", "?"), info.get("cpu family", "?"), info.get("model", "?"))


def agreement(a, b):
    ok = np.isfinite(a) & np.isfinite(b) & ((a != 0) | (b != 0))
    if not ok.any():
        return 0.0 if np.array_equal(a, b) else float("nan")
    d = np.abs(a[ok] - b[ok]) / np.maximum(np.abs(a[ok]), np.abs(b[ok]))
    return float(np.median(d))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lib")
    ap.add_argument("--n", type=int, default=10000)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--filter", default="")
    ap.add_argument("--json")
    ap.add_argument("--old")
    args = ap.parse_args()
    loop = build_loop()
    ours = Ours(args.lib, loop)
    old = Ours(args.old, loop) if args.old else None
    pick = re.compile(args.filter)
    np.seterr(all="ignore")
    warnings.simplefilter("ignore")
    print("cpu: %s; pinned to cpus %s; scipy %s, numpy %s; %d values a row, best of %d interleaved rounds in each "
          "of %d passes over the table" % (cpu_name(), sorted(os.sched_getaffinity(0)), scipy.__version__,
                                          np.__version__, args.n, args.reps, args.runs))
    print("the accurate forms are scalar code with one path (no load-time dispatch)")
    print()
    # The cases first, then passes over all of them: a burst of other work on
    # the machine then falls on one pass of a row, not on all its rounds.
    cases = []
    for fam in FAMILIES:
        for role in fam["roles"]:
            name = fam["names"][role]
            if not pick.search(name):
                continue
            for si, (params, region, gen) in enumerate(fam["sets"]):
                label = "%s; %s" % (params, where(role, region))
                rng = np.random.default_rng(20261221 + 1000 * si + D5.index(role))
                p1, p2 = gen(rng, args.n)
                x = np.ascontiguousarray(arguments(ours, fam, role, region, p1, p2, rng, args.n))
                sp1 = p1.astype(np.float64) if p1.dtype != np.float64 else p1
                sp2 = p2.astype(np.float64) if p2.dtype != np.float64 else p2
                forms = [f for f in fam["scipy"][role] if survives(f[1], sp1, sp2, x)]
                cases.append(dict(name=name, label=label, kind=fam["kind"], p1=p1, p2=p2, x=x, sp1=sp1, sp2=sp2,
                                  forms=forms, ours=float("inf"), old=float("inf"),
                                  sc=[float("inf")] * len(forms), out=np.empty_like(x)))
    for _ in range(args.runs):
        for c in cases:
            if not c["forms"]:
                continue
            for _ in range(args.reps):
                t, _o = ours.call(c["name"], c["kind"], c["p1"], c["p2"], c["x"], c["out"])
                c["ours"] = min(c["ours"], t)
                if old:
                    t, _o = old.call(c["name"], c["kind"], c["p1"], c["p2"], c["x"])
                    c["old"] = min(c["old"], t)
                for i, (_lab, fn) in enumerate(c["forms"]):
                    t0 = time.perf_counter_ns()
                    fn(c["sp1"], c["sp2"], c["x"])
                    c["sc"][i] = min(c["sc"][i], time.perf_counter_ns() - t0)
    if old:
        print("| function | parameters, arguments | old ns/value | new ns/value | new/old | scipy ns/value | new/scipy |")
        print("|---|---|---:|---:|---:|---:|---:|")
    else:
        print("| function | parameters, arguments | ours ns/value | scipy ns/value | scipy form | ratio | <= 2x |")
        print("|---|---|---:|---:|---|---:|---|")
    rows = []
    for c in cases:
        name, label, forms = c["name"], c["label"], c["forms"]
        if not forms:
            print("| %s | %s | | | every scipy form stops the process | | |" % (name, label))
            continue
        i = int(np.argmin(c["sc"]))
        ref = np.asarray(forms[i][1](c["sp1"], c["sp2"], c["x"]), dtype=np.float64)
        agree = agreement(c["out"], ref)
        # Where scipy's fastest form gives NaN or an infinity for a finite
        # answer of ours, its time is not that of the same work: said so.
        failed = float(np.mean(~np.isfinite(ref) & np.isfinite(c["out"])))
        o, s = c["ours"] / args.n, c["sc"][i] / args.n
        row = dict(function=name, set=label, ours=o, scipy=s, form=forms[i][0], ratio=o / s, agreement=agree,
                   scipy_failed=failed, scipy_forms={f[0]: c["sc"][j] / args.n for j, f in enumerate(forms)})
        form = forms[i][0] + (" (NaN or inf for %d%% of the values)" % round(100 * failed) if failed >= 0.01 else "")
        if not agree <= 1e-6:
            form += " (median relative difference from ours %.1g)" % agree
        if old:
            row["old"] = c["old"] / args.n
            print("| %s | %s | %.1f | %.1f | %.2f | %.1f | %.2f |"
                  % (name, label, row["old"], o, o / row["old"], s, o / s))
        else:
            print("| %s | %s | %.1f | %.1f | %s | %.2f | %s |"
                  % (name, label, o, s, form, o / s, "yes" if o <= 2 * s else "**no**"))
        if not agree <= 1e-6:
            print("  (median relative difference from scipy %.2g)" % agree, file=sys.stderr)
        rows.append(row)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(dict(cpu=cpu_name(), n=args.n, reps=args.reps, runs=args.runs, rows=rows), f, indent=1)
    worst = sorted(rows, key=lambda r: -r["ratio"])[:10]
    print("\nworst ratios: " + "; ".join("%s (%s) %.2f" % (r["function"], r["set"], r["ratio"]) for r in worst))


if __name__ == "__main__":
    main()
