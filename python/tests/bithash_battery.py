"""The bit-hash battery of tests/bithash/bithash.cpp, through the Python package.

The same calls on the same arguments (a splitmix64 sequence mapped to doubles
by exact steps), each family's result bits hashed with 64-bit FNV-1a, and
what the library prints hashed too: printed as the C battery prints, so that
the two outputs are equal line for line when every Python function returns
its C function's bits. Run it as a script to print the lines.
"""
import io
import math
import struct
import sys
from contextlib import redirect_stdout

import numpy as np

from nuvmath import integrate, linalg, random, rotation, sort, special, stats

M64 = (1 << 64) - 1
FNV_PRIME = 0x100000001b3
FNV_BASIS = 0xcbf29ce484222325


class Hash:
    def __init__(self):
        self.h = FNV_BASIS
        self.count = 0

    def bytes(self, data):
        h = self.h
        for c in data:
            h = ((h ^ c) * FNV_PRIME) & M64
        self.h = h
        self.count += 1

    def add(self, x):
        """A double, or a C long / unsigned long for an int (eight bytes each)."""
        if isinstance(x, (bool, int, np.integer)):
            x = int(x)
            self.bytes(struct.pack("<Q", x & M64))
        else:
            self.bytes(struct.pack("<d", float(x)))

    def add_all(self, a):
        a = np.asarray(a)
        if a.dtype.kind in "iu":
            for v in a.ravel().tolist():
                self.add(int(v))
        else:
            data = np.ascontiguousarray(a, dtype="<f8").tobytes()
            for i in range(0, len(data), 8):
                self.bytes(data[i:i + 8])


class Report:
    def __init__(self):
        self.total = FNV_BASIS
        self.lines = []

    def __call__(self, family, h):
        self.lines.append("%-14s %016x  (%d values)" % (family, h.h, h.count))
        for i in range(8):
            self.total = ((self.total ^ ((h.h >> (8 * i)) & 0xff)) * FNV_PRIME) & M64


class Args:
    """splitmix64, then exact integer-to-double steps, as the C battery."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s + 0x9e3779b97f4a7c15) & M64
        z = self.s
        z = ((z ^ (z >> 30)) * 0xbf58476d1ce4e5b9) & M64
        z = ((z ^ (z >> 27)) * 0x94d049bb133111eb) & M64
        return z ^ (z >> 31)

    def unit(self):
        return float(self.next() >> 11) * 2.0 ** -53

    def scaled(self, emax):
        e = self.next() % (2 * emax + 1) - emax
        return math.ldexp(2.0 * self.unit() - 1.0, e)

    def in_(self, lo, hi):
        return lo + (hi - lo) * self.unit()


def filled(g, rows, cols, emax):
    return np.array([[g.scaled(emax) for _ in range(cols)] for _ in range(rows)], dtype=np.float64).reshape(rows, cols)


def spd(g, n):
    """B B^T + n I, each element summed from its start in increasing k."""
    b = filled(g, n, n, 2)
    a = n * np.eye(n)
    for k in range(n):
        a += np.outer(b[:, k], b[:, k])
    return a


SIZES = [1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 64, 65, 100, 130]


def matrices(report):
    h = Hash()
    g = Args(1)
    for n in SIZES:
        m, k = n + 3, n // 2 + 1
        a, b = filled(g, m, k, 8), filled(g, k, n, 8)
        h.add_all(linalg.matmul(a, b))
        at, bt = filled(g, k, m, 8), filled(g, k, n, 8)
        h.add_all(linalg.matmul_tn(at, bt))
        s1, s2 = filled(g, n, n, 4), filled(g, n, n, 4)
        h.add_all(linalg.matmul_sym(s1, s2))
        h.add_all(linalg.matmul_sym_diag(s1, s2))
        s1 = linalg.matmul(s1, s2)
        h.add_all(s1)
        s2 = linalg.matmul_tn(s2, s1)
        h.add_all(s2)
        sv = np.array([g.scaled(3) for _ in range(n)])
        s3 = linalg.usv(s1, sv, s2)
        h.add_all(s3)
        s3 = s3.T.copy()
        h.add_all(s3)
        h.add(linalg.frob_diff(s1, s2))
        h.add(linalg.mean_abs_diff(s1, s2))
        h.add(linalg.trace(s3))
        h.add(linalg.identity_distance(s3))

        lu0 = filled(g, n, n, 2)
        lu, index, d = linalg.lu_factor(lu0)
        h.add_all(lu)
        h.add(d)
        for i in index.tolist():
            h.add(int(i))
        rhs = np.array([g.scaled(2) for _ in range(n)])
        h.add_all(linalg.lu_solve(lu, index, rhs))
        h.add_all(linalg.matinv(lu0))

        p = spd(g, n)
        L = linalg.cholesky(p)
        ch = L.copy()
        np.fill_diagonal(ch, np.diag(p))  # the C routine keeps the diagonal in place
        h.add_all(ch)
        h.add_all(np.diag(L))
        h.add(linalg.logdet_sym(p))
    for _ in range(20):
        a = np.zeros((5, 5))
        b = np.zeros(5)
        for i in range(5):
            row = 0.0
            for j in range(5):
                a[i, j] = g.scaled(3)
                row += abs(a[i, j])
            a[i, i] = row + 1.0
            b[i] = g.scaled(3)
        b2 = b.copy()
        h.add_all(linalg.inv5(a, overwrite_a=True))
        h.add_all(linalg.solve5(a, b, overwrite_a=True))
        lu, perm = linalg.lu_factor5(a, overwrite_a=True)
        x2 = linalg.lu_solve5(lu, perm, b2)
        for i in range(5):
            h.add_all(lu[i])
            h.add(int(perm[i]))
        h.add_all(x2)
    report("matrix", h)


def mat3(report):
    h = Hash()
    g = Args(2)
    for _ in range(200):
        a, b = np.zeros((3, 3)), np.zeros((3, 3))
        for i in range(3):
            for j in range(3):
                a[i, j] = g.scaled(4)
                b[i, j] = g.scaled(4)
        v = np.array([g.scaled(3), g.scaled(3), g.scaled(3)])
        s = np.array([g.in_(0, 2), g.in_(0, 2), g.in_(0, 2)])
        for o in (rotation.mat3_add(a, b), rotation.mat3_sub(a, b), rotation.mat3_mul(a, b),
                  rotation.mat3_mul_at(a, b), rotation.mat3_mul_bt(a, b), rotation.mat3_sqr(a),
                  rotation.mat3_ata(a), rotation.mat3_aat(a), rotation.mat3_sqr_t(a),
                  rotation.mat3_usv(a, s, b)):
            h.add_all(o)
        h.add_all(rotation.mat3_mul_vec(a, v))
        h.add(rotation.mat3_det(a))
        h.add(rotation.mat2_det(a))
        h.add(rotation.mat3_frob_diff(a, b))
        h.add_all(rotation.mat3_inv(a))
        h.add_all(rotation.mat3_inv_sym(rotation.mat3_aat(a)))
        r = rotation.nearest_rotation(a)
        h.add_all(r)
        axis, angle = rotation.axis_angle(r)
        h.add(angle)
        h.add_all(axis)
        axis, angle = rotation.axis_angle(r, method="quaternion")
        h.add(angle)
        h.add_all(axis)
        out = rotation.rotate(v, r)
        h.add_all(out)
        out = rotation.rotate(v, r, inverse=True)
        h.add_all(out)
        rotation.rotate_add(out, v, r)
        h.add_all(out)
        rotation.rotate_add(out, v, r, inverse=True)
        h.add_all(out)
        a = rotation.mat3_mul(a, b)
        h.add_all(a)
        b = rotation.mat3_mul(b, a)
        h.add_all(b)
        m4 = np.array([g.scaled(2) for _ in range(16)]).reshape(4, 4)
        h.add_all(m4.T.copy())
        h.add(sort.smallest(v))
        h.add(sort.biggest(v))
    report("mat3", h)


def eigen(report):
    h = Hash()
    g = Args(3)
    for n in (1, 2, 3, 4, 5, 8, 13, 20, 40):
        a = filled(g, n, n, 3)
        for i in range(n):
            for j in range(i):
                a[j, i] = a[i, j]
        h.add_all(linalg.eigvalsh(a))
        for code in range(4):
            e, v = linalg.eigh(a, code)
            h.add_all(e)
            h.add_all(v)
        h.add_all(linalg.eigen_recon_sym(v, e))
        h.add_all(linalg.pinv_sym(a, 1e-10))
        p = spd(g, n)
        y, e, v, ratio = linalg.inv_sym_eigen(p, 1e-12)
        h.add(ratio)
        h.add_all(y)
        h.add_all(e)
        u, sv, vv = linalg.svd(a)
        h.add_all(u)
        h.add_all(sv)
        h.add_all(vv)
        u, sv, vv = linalg.svd(a, "jacobi")
        h.add(0)  # the status: a GSL failure would have raised
        h.add_all(u)
        h.add_all(sv)
        h.add(0)
        h.add_all(linalg.cholesky_gsl(p))
    a = filled(g, 3, 3, 3)
    for x in linalg.svd3(a):
        h.add_all(x)
    report("eigen", h)


def random_numbers(report):
    h = Hash()
    random.seed(5489)
    for _ in range(2000):
        h.add(int(random.int32()))
    random.seed_array([0x123, 0x234, 0x345, 0x456])
    for _ in range(500):
        h.add(int(random.int31()))
        for f in (random.real1, random.real2, random.real3, random.res53, random.expondev, random.gaussdev,
                  random.normal):
            h.add(float(f()))
    for i in np.asarray(random.shuffle(257)).tolist():
        h.add(int(i))
    v = np.arange(100) * 0.25
    random.shufflef(v)
    h.add_all(v)
    report("random", h)


def sorting(report):
    h = Hash()
    g = Args(5)
    for n in (1, 2, 7, 16, 17, 100, 1000, 5000):
        a = np.zeros(n)
        for i in range(n):
            sign = 1 if g.next() & 1 else -1
            a[i] = math.ldexp(float(i) + 0.5, 0) * sign + g.unit() * 0.25
        b = np.arange(n, dtype=np.float64)
        c = a.copy()
        h.add(sort.findmin(a))
        h.add(sort.findmax(a))
        sort.sort(a, b)
        h.add_all(a)
        h.add_all(b)
        sort.sort(c)
        h.add_all(c)
    for _ in range(200):
        x = g.scaled(20)
        h.add(int(sort.myround(x)))
        h.add(sort.mysquare(x))
        h.add(sort.mycube(x))
        h.add(sort.mypow4(x))
    report("sort", h)


def integration(report):
    h = Hash()
    for k in range(8):
        p1, p2 = 0.5 + k, 0.25 * k
        poly = lambda x: p1 * x * x * x + p2 * x + 1.0
        wave = lambda x: math.sin(p1 * x) * math.exp(-p2 * x)
        for est in integrate.trapezoid(poly, -1.0, 2.0, 10).tolist():
            h.add(est)
        import warnings
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            h.add(integrate.simpson(wave, 0.0, 3.0))
        h.add(integrate.romberg(wave, 0.0, 3.0))
        value, status = integrate.romberg(lambda x: math.exp(-x * x), -1.0 - k, h=0.5 + k, eps=1e-10, maxsteps=20,
                                          full_output=True)
        h.add(value)
        h.add(int(status))
    report("integrate", h)


def special_functions(report):
    h = Hash()
    g = Args(7)
    for _ in range(400):
        a, x = g.in_(0.05, 60), g.in_(0.0, 120)
        h.add(special.gammainc(a, x))
        h.add(special.gammaincc(a, x))
        h.add(special.gamma_upper(a, x))
        ba, bb, bx = g.in_(0.05, 40), g.in_(0.05, 40), g.unit()
        h.add(special.betainc(ba, bb, bx))
        h.add(special.beta(ba, bb))
        z = g.in_(-30, 30)
        n = g.next() % 30
        h.add(special.eval_hermitenorm(n, z * 0.3))
        h.add(special.bessi(n + 2, z))
        h.add(special.bessi0(z))
        h.add(special.bessi1(z))
        h.add(special.izero(z))
        h.add(special.bessel_i(g.in_(0, 10), z))
        h.add(special.bessel_i0(z))
        h.add(special.bessel_i1(z))
        h.add(special.multigammaln(n % 6 + 1, a + 3))
    report("special", h)


def distributions(report):
    h = Hash()
    g = Args(11)
    S = stats
    for _ in range(300):
        p, u, m = g.in_(0.01, 0.99), g.in_(0.001, 0.999), g.in_(0.1, 200)
        n = 1 + g.next() % 300
        x = g.next() % 400
        for v in (S.log_factorial(x), S.log_choose(n + x, x), S.ingamma(m, m * u * 2), S.ingamma_p(m, m * u * 2),
                  S.ingamma_q(m, m * u * 2), S.inbeta(m * 0.1 + 0.5, p * 20 + 0.5, u),
                  S.bernoulli.pdf(p, x & 1), S.bernoulli.cdf(p, x & 1), S.bernoulli.idf(p, u),
                  S.equilikely.pdf(-5, n, x), S.equilikely.cdf(-5, n, x), S.equilikely.idf(-5, n, u),
                  S.binomial.pdf(n, p, x % (n + 1)), S.binomial.cdf(n, p, x % (n + 1)), S.binomial.idf(n, p, u),
                  S.geometric.pdf(p, x), S.geometric.cdf(p, x), S.geometric.idf(p, u),
                  S.pascal.pdf(n, p, x), S.pascal.cdf(n, p, x), S.pascal.idf(n, p * 0.9, u),
                  S.poisson.pdf(m, x), S.poisson.cdf(m, x), S.poisson.idf(m, u)):
            h.add(v)
        a, s, t, tp = g.in_(-10, 10), g.in_(0.1, 5), g.in_(-20, 20), g.in_(0.001, 60)
        for v in (S.uniform.pdf(a, a + s, t), S.uniform.cdf(a, a + s, t), S.uniform.idf(a, a + s, u),
                  S.exponential.pdf(s, tp), S.exponential.cdf(s, tp), S.exponential.idf(s, u),
                  S.erlang.pdf(n % 40 + 1, s, tp), S.erlang.cdf(n % 40 + 1, s, tp), S.erlang.idf(n % 40 + 1, s, u),
                  S.chisquare.pdf(n, tp * 4), S.chisquare.cdf(n, tp * 4), S.chisquare.idf(n, u),
                  S.student.pdf(n, t), S.student.cdf(n, t), S.student.idf(n, u),
                  S.normal.pdf(a, s, t), S.normal.cdf(a, s, t), S.normal.idf(a, s, u),
                  S.lognormal.pdf(a * 0.1, s * 0.5, tp), S.lognormal.cdf(a * 0.1, s * 0.5, tp),
                  S.lognormal.idf(a * 0.1, s * 0.5, u)):
            h.add(v)
    report("distributions", h)


def accurate(report):
    h = Hash()
    g = Args(17)
    sp, A = stats, stats
    for _ in range(200):
        am = g.in_(1, 2)
        a = math.ldexp(am, g.next() % 120 - 20)
        bm = g.in_(1, 2)
        big = math.ldexp(bm, g.next() % 990)
        u, t, p = g.unit(), g.in_(-6, 6), g.in_(0.001, 0.999)
        n = 1 + g.next() % 100000000
        k = math.floor(n * p + t * math.sqrt(n * p * (1 - p)))
        for v in (sp.gamma_p(a, a * (1 + t / math.sqrt(a + 1))), sp.gamma_q(a, a * u * 3),
                  sp.gamma_q(big, big + t * math.sqrt(big)), sp.gamma_p_inv(a, u), sp.gamma_q_inv(big, u),
                  sp.beta_i(a, a * p + 0.5, u), sp.beta_ic(a * 0.01, p * 30, u * 0.1), sp.beta_i_inv(a + 1, 3, u),
                  A.binomial.cdf_accurate(n, p, k), A.binomial.sf(n, p, k), A.binomial.pdf_accurate(n, p, k),
                  A.binomial.idf_accurate(n % 5000, p, u), A.pascal.cdf_accurate(n % 1000 + 1, p, k * 0.001),
                  A.pascal.isf(n % 1000 + 1, p, u), A.poisson.cdf_accurate(big, big + t * math.sqrt(big)),
                  A.poisson.pdf_accurate(a, math.floor(a + t)), A.poisson.idf_accurate(a * 10, u),
                  A.chisquare.sf(big, big + t * math.sqrt(2 * big)), A.chisquare.idf_accurate(a, u),
                  A.erlang.cdf_accurate(n, p * 3, n * p * 3 * (1 + t / math.sqrt(n))), A.exponential.sf(a, u * 100),
                  A.normal.cdf_accurate(0, 1, t * 6), A.normal.isf(1, 2, u), A.lognormal.sf(0.5, 2, a),
                  A.student.cdf_accurate(a, t * 3), A.student.isf(big, u), A.geometric.idf_accurate(p, u),
                  A.equilikely.idf_accurate(-7, n, u), A.bernoulli.idf_accurate(p, u), A.uniform.isf(-1, 3, u)):
            h.add(float(v))
    report("accurate", h)


def accurate_forms(report):
    h = Hash()
    g = Args(19)
    A = stats
    for _ in range(200):
        am = g.in_(1, 2)
        a = math.ldexp(am, g.next() % 80 - 20)
        u, t, p = g.unit(), g.in_(-6, 6), g.in_(0.001, 0.999)
        n = 1 + g.next() % 10000000
        lo = -(g.next() % 1000)
        hi = lo + g.next() % 100000
        k = math.floor(n * p + t * math.sqrt(n * p * (1 - p)))
        r = n % 1000 + 1
        mr = r * (1 - p) / p
        # (distribution, parameters, point of the density, cdf and sf)
        for d, params, x in (("bernoulli", (p,), math.floor(t * 0.25)), ("equilikely", (lo, hi), math.floor(lo + (hi - lo) * p)),
                             ("binomial", (n, p), k), ("geometric", (p,), math.floor(abs(t) / p)),
                             ("pascal", (r, p), math.floor(mr + t * math.sqrt(mr / p))),
                             ("poisson", (a,), math.floor(a + t * math.sqrt(a))),
                             ("uniform", (t, t + a), t + a * p), ("exponential", (a,), a * u * 3),
                             ("erlang", (r, a), r * a * (1 + t / math.sqrt(r))),
                             ("chisquare", (a,), a + t * math.sqrt(2 * a)), ("normal", (t, a), t * (1 + a)),
                             ("lognormal", (t * 0.1, p * 2), a), ("student", (a,), t * 3)):
            f = getattr(A, d)
            for v in (f.pdf_accurate(*params, x), f.cdf_accurate(*params, x), f.sf(*params, x),
                      f.idf_accurate(*params, u), f.isf(*params, u)):
                h.add(float(v))
    report("accurate-forms", h)


def printing():
    g = Args(13)
    a = filled(g, 5, 4, 6)
    m4 = filled(g, 4, 4, 2)
    linalg.print_matrix(a[:4, :4])
    linalg.print_matrix(a, fixed=True)
    linalg.print_vector(a[0])
    linalg.print_mat4(m4)
    r = np.array([g.scaled(1) for _ in range(9)]).reshape(3, 3)
    linalg.print_mat3(r)
    rotation.is_rotation(r, 1e-6)


def battery():
    """The battery's output lines, as the C program prints them."""
    report = Report()
    printed = io.StringIO()
    with redirect_stdout(printed):
        printing()
        matrices(report)
        mat3(report)
        eigen(report)
        random_numbers(report)
        sorting(report)
        integration(report)
        special_functions(report)
        distributions(report)
        accurate(report)
        accurate_forms(report)
    text = Hash()
    data = printed.getvalue().encode()
    for i in range(0, len(data), 4096):
        text.bytes(data[i:i + 4096])
    report("printed text", text)
    return report.lines + ["%-14s %016x" % ("total", report.total)]


if __name__ == "__main__":
    print("\n".join(battery()))
