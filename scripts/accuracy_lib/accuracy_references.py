"""Reference values in mpmath, at DPS significant digits, from the exact double
arguments. Nothing here sees a value the library computed: the quantiles are
found from the reference distribution functions alone, from brackets and
starting points derived from the parameters."""

import mpmath as mp

DPS = 40
TOL = mp.mpf(10) ** -30     # where a quantile search stops, relative


def M(v):
    return mp.mpf(v)


# ---- incomplete gamma and beta -------------------------------------------

def _lower_series(a, x):
    """P(a, x) = x^a e^-x / Gamma(a + 1) * sum_k x^k / ((a + 1) ... (a + k)):
    positive terms, which grow while a + k < x and then fall geometrically."""
    with mp.workdps(DPS + 20):   # the exponent cancels about log10(a) digits
        eps = M(10) ** (-(DPS + 5))
        s = t = M(1)
        k = 0
        while True:
            k += 1
            t *= x / (a + k)
            s += t
            if a + k > x and t < eps * s:
                break
        r = mp.exp(a * mp.log(x) - x - mp.loggamma(a + 1)) * s
    return +r


def P(a, x):
    """Regularised lower incomplete gamma P(a, x)."""
    a, x = M(a), M(x)
    if x == 0:
        return M(0)
    if a >= 1000:   # mpmath's own choice of method can take minutes here
        return _lower_series(a, x)
    try:
        return mp.gammainc(a, 0, x, regularized=True)
    except mp.libmp.NoConvergence:
        return _lower_series(a, x)


def Q(a, x):
    a, x = M(a), M(x)
    if x < a + 1 or a >= 1000:
        return 1 - P(a, x)
    return mp.gammainc(a, x, mp.inf, regularized=True)


def upper_gamma(a, x):
    return Q(a, x) * mp.gamma(M(a))


def _ibeta_series(a, b, x):
    return x**a * (1 - x)**b / (a * mp.beta(a, b)) * \
        mp.hyp2f1(a + b, 1, a + 1, x, maxterms=10**7)


def Ibeta(a, b, x):
    """Regularised incomplete beta I_x(a, b), from the side that converges."""
    a, b, x = M(a), M(b), M(x)
    if x == 0:
        return M(0)
    if x == 1:
        return M(1)
    if x > (a + 1) / (a + b + 2):
        return 1 - _ibeta_series(b, a, 1 - x)
    return _ibeta_series(a, b, x)


def betacf(a, b, x):
    a, b, x = M(a), M(b), M(x)
    return Ibeta(a, b, x) * a * mp.beta(a, b) / (x**a * (1 - x)**b)


def beta(a, b):
    return mp.beta(M(a), M(b))


# ---- other special functions ---------------------------------------------

def hermite(n, x):
    x = M(x)
    return mp.hermite(n, x / mp.sqrt(2)) * mp.power(2, -M(n) / 2)


def mvlngamma(p, a):
    a = M(a)
    s = M(p) * (p - 1) / 4 * mp.log(mp.pi)
    for j in range(1, p + 1):
        s += mp.loggamma(a + M(1 - j) / 2)
    return s


def besseli(nu, x):
    return mp.besseli(M(nu), M(x))


def lnfact(n):
    return mp.loggamma(n + 1)


def lnchoose(n, m):
    return mp.loggamma(n + 1) - mp.loggamma(m + 1) - mp.loggamma(n - m + 1)


# ---- discrete distributions ----------------------------------------------

_TABLES = {}


def dist_table(kind, params):
    """Probabilities and cumulative sums of a small discrete distribution by
    the exact recurrence of its probabilities (one table per process)."""
    key = (kind,) + tuple(params)
    if key in _TABLES:
        return _TABLES[key]
    if kind == "binomial":
        n, p = params
        p = M(p)
        pm = [(1 - p)**n]
        for k in range(n):
            pm.append(pm[-1] * (n - k) / (k + 1) * p / (1 - p))
    elif kind == "pascal":
        n, p = params
        p = M(p)
        mean, sd = n * p / (1 - p), mp.sqrt(n * p) / (1 - p)
        last, pm = int(mean + 15 * sd + 30), [(1 - p)**n]
        for x in range(last):
            pm.append(pm[-1] * (n + x) / (x + 1) * p)
    elif kind == "poisson":
        (m,) = params
        m = M(m)
        last, pm = int(m + 15 * mp.sqrt(m) + 30), [mp.exp(-m)]
        for x in range(last):
            pm.append(pm[-1] * m / (x + 1))
    else:
        raise ValueError(kind)
    cdf, s = [], M(0)
    for v in pm:
        s += v
        cdf.append(s)
    _TABLES[key] = (pm, cdf)
    return pm, cdf


def table_quantile(cdf, u):
    u = M(u)
    for x, c in enumerate(cdf):
        if c > u:
            return M(x)
    raise ValueError("quantile beyond the table")


# Closed forms for parameters too large for a table.
def binomial_pdf(n, p, x):
    n, p, x = M(n), M(p), M(x)
    return mp.exp(lnchoose(n, x) + x * mp.log(p) + (n - x) * mp.log1p(-p))


def _cdf_by_sum(pmf_x, pmf_next, up, down, x, below_mean):
    """cdf(x) = sum of pmf(k) for k <= x, by the ratios of neighbouring
    probabilities: summed down from x when x is below the mean, else 1 minus
    the sum up from x + 1, each until the terms no longer count."""
    eps = M(10) ** (-(DPS + 5))
    if below_mean:
        s = t = pmf_x
        k = x
        while k > 0 and t > eps * s:
            t *= down(k)
            k -= 1
            s += t
        return s
    s = t = pmf_next
    k = x + 1
    while t > eps * s:
        t *= up(k)
        k += 1
        s += t
    return 1 - s


def binomial_cdf(n, p, x):
    if x >= n:
        return M(1)
    if x < 0:
        return M(0)
    p = M(p)
    q = 1 - p
    return _cdf_by_sum(binomial_pdf(n, p, x), binomial_pdf(n, p, x + 1),
                       lambda k: (n - k) / M(k + 1) * p / q, lambda k: k / M(n - k + 1) * q / p,
                       x, x <= n * p)


def pascal_pdf(n, p, x):
    n, p, x = M(n), M(p), M(x)
    return mp.exp(lnchoose(n + x - 1, x) + x * mp.log(p) + n * mp.log1p(-p))


def pascal_cdf(n, p, x):
    if x < 0:
        return M(0)
    p = M(p)
    return _cdf_by_sum(pascal_pdf(n, p, x), pascal_pdf(n, p, x + 1),
                       lambda k: (n + k) / M(k + 1) * p, lambda k: k / (M(n + k - 1) * p),
                       x, x <= n * p / (1 - p))


def poisson_pdf(m, x):
    m, x = M(m), M(x)
    return mp.exp(x * mp.log(m) - m - mp.loggamma(x + 1))


def poisson_cdf(m, x):
    if x < 0:
        return M(0)
    m = M(m)
    return _cdf_by_sum(poisson_pdf(m, x), poisson_pdf(m, x + 1),
                       lambda k: m / (k + 1), lambda k: k / m, x, x <= m)


def discrete_quantile(cdf, pmf, mean, sd, u, lo=0, hi=None):
    """The smallest integer x in [lo, hi] with cdf(x) > u: one cdf at the
    normal approximation mean + sd z(u), then steps of one probability."""
    u = M(u)
    x = int(mp.floor(mean + sd * normal_quantile(u)))
    x = max(lo, x if hi is None else min(hi, x))
    c = cdf(x)
    if c > u:
        while x > lo and c - pmf(x) > u:
            c -= pmf(x)
            x -= 1
    else:
        while c <= u and (hi is None or x < hi):
            x += 1
            c += pmf(x)
    return M(x)


# ---- continuous distributions --------------------------------------------

def normal_quantile(u):
    """z with Phi(z) = u: erfinv in the body, Newton on erfc in the tails,
    where 2u - 1 would round to -1 or 1 at the working precision."""
    u = M(u)
    if mp.mpf("1e-10") < u < 1 - mp.mpf("1e-10"):
        return mp.sqrt(2) * mp.erfinv(2 * u - 1)
    if u > mp.mpf("0.5"):
        return -normal_quantile(1 - u)
    t = mp.sqrt(-2 * mp.log(u))
    z = -(t - (mp.log(t) + mp.log(4 * mp.pi)) / (2 * t))     # asymptotic start
    for _ in range(100):
        step = (mp.ncdf(z) - u) / mp.npdf(z)
        z -= step
        if abs(step) <= abs(z) * TOL:
            break
    return z


def student_cdf(n, x):
    n, x = M(n), M(x)
    if x == 0:
        return M(0.5)
    if x * x < n:
        # 1/2 + x Gamma((n+1)/2)/(sqrt(n pi) Gamma(n/2)) 2F1(1/2, (n+1)/2; 3/2; -x^2/n):
        # a series in x^2/n, good for any n where |x| < sqrt(n).
        c = mp.exp(mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2)) / mp.sqrt(n * mp.pi)
        return mp.mpf(0.5) + x * c * mp.hyp2f1(mp.mpf(0.5), (n + 1) / 2, mp.mpf(1.5), -x * x / n)
    tail = Ibeta(n / 2, M(0.5), n / (n + x * x)) / 2
    return tail if x < 0 else 1 - tail


def student_pdf(n, x):
    n, x = M(n), M(x)
    return mp.exp(mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2)) / \
        mp.sqrt(n * mp.pi) * (1 + x * x / n) ** (-(n + 1) / 2)


def gamma_pdf(k, scale, x):
    k, scale, x = M(k), M(scale), M(x)
    return mp.exp((k - 1) * mp.log(x) - x / scale - k * mp.log(scale) - mp.loggamma(k))


def invert(F, f, u, x0, lo, hi):
    """The root of F(x) = u in [lo, hi] (hi may be +inf, lo -inf), F rising,
    at the working precision: Newton's method from x0 inside a bracket that
    every step narrows, bisection where a step would leave it. An infinite
    end is first replaced by x0 plus steps that double from 1% of |x0|."""
    u, x0 = M(u), M(x0)
    lo, hi = M(lo), M(hi)
    step = max(abs(x0) / 100, M(1))
    while mp.isinf(hi):
        if F(x0 + step) > u:
            hi = x0 + step
        else:
            lo = max(lo, x0 + step)
        step *= 2
    step = max(abs(x0) / 100, M(1))
    while mp.isinf(lo):
        if F(x0 - step) <= u:
            lo = x0 - step
        else:
            hi = min(hi, x0 - step)
        step *= 2
    x = min(max(x0, lo), hi)
    for _ in range(2000):
        fx = F(x) - u
        if fx < 0:
            lo = max(lo, x)
        else:
            hi = min(hi, x)
        d = f(x)
        xn = x - fx / d if d > 0 else (lo + hi) / 2
        if abs(xn - x) <= abs(xn) * TOL:
            return xn
        if not (lo < xn < hi) or not mp.isfinite(xn):
            xn = (lo + hi) / 2
        if hi - lo <= abs(xn) * TOL:
            return xn
        x = xn
    return x


def gamma_quantile(k, scale, u):
    k, scale = M(k), M(scale)
    # Wilson-Hilferty start: k (1 - 1/(9k) + z/(3 sqrt(k)))^3.
    z = normal_quantile(u)
    x0 = k * max(M("0.01"), 1 - 1 / (9 * k) + z / (3 * mp.sqrt(k))) ** 3 * scale
    return invert(lambda x: P(k, x / scale), lambda x: gamma_pdf(k, scale, x), u, x0, 0, mp.inf)


def student_quantile(n, u):
    z = normal_quantile(u)
    return invert(lambda x: student_cdf(n, x), lambda x: student_pdf(n, x), u, z, -mp.inf, mp.inf)


# ---- rotations, linear algebra, integrals --------------------------------

def rotation(axis, t):
    """The rotation by angle t about the unit vector along axis, in mpmath."""
    k = [M(a) for a in axis]
    s = mp.sqrt(sum(a * a for a in k))
    k = [a / s for a in k]
    c, sn, C = mp.cos(t), mp.sin(t), 1 - mp.cos(t)
    return [[c + k[0] * k[0] * C, k[0] * k[1] * C - k[2] * sn, k[0] * k[2] * C + k[1] * sn],
            [k[1] * k[0] * C + k[2] * sn, c + k[1] * k[1] * C, k[1] * k[2] * C - k[0] * sn],
            [k[2] * k[0] * C - k[1] * sn, k[2] * k[1] * C + k[0] * sn, c + k[2] * k[2] * C]], k


def inverse(rows):
    """The exact inverse of a double matrix, at DPS digits, row after row."""
    A = mp.matrix([[M(v) for v in r] for r in rows])
    B = A ** -1
    n = len(rows)
    return [B[i, j] for i in range(n) for j in range(n)]


def quad(f, a, b, points=()):
    return mp.quad(f, [M(a)] + [M(p) for p in points] + [M(b)], maxdegree=10)
