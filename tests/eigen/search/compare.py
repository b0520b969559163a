#!/usr/bin/python3
# Compares the dumps of the random search (safe_range_search ... dump) made by
# several builds of the library on the same seed, against references from
# mpmath at 700 digits (orders up to 8): the ascending eigenvalues, the
# log-determinant and both SVDs' singular values. A result is right when
# every value is within 1e-8 of the reference's, relative (values that
# underflow the double range may come back as 0 or subnormal; a
# log-determinant may be -inf where an eigenvalue underflows). It reports,
# per build, the matrices that did not return or crashed and the GSL errors,
# and for each later build the matrices where the first build was right and
# this one is wrong (and the other way).
#   compare.py OLD.dump NEW.dump [MORE.dump ...]
import sys
import math
import mpmath

mpmath.mp.dps = 700
TINY = 2.0 ** -1074
REL = 1e-8


def read(path):
    runs = {}
    cur = None
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] == 'M':
            t, n = int(f[1]), int(f[2])
            cur = {'n': n, 'lower': [float.fromhex(x) for x in f[3:]]}
            runs[t] = cur
        elif f[0] == 'F':
            cur['fail'] = ' '.join(f[1:])
        elif f[0] == 'X':
            cur['gsl'] = f[1] != 'ok'
        elif f[0] in 'EGJLP':
            cur[f[0]] = [float.fromhex(x) for x in f[1:]]
    return runs


def matrix(run):
    n = run['n']
    a = mpmath.matrix(n, n)
    k = 0
    for i in range(n):
        for j in range(i + 1):
            a[i, j] = a[j, i] = mpmath.mpf(run['lower'][k])
            k += 1
    return a


def close(x, ref, n):
    if math.isnan(x) or math.isinf(x):
        return False
    r = abs(ref)
    if r < TINY / 2:
        return abs(x) <= 4 * n * TINY
    return abs(mpmath.mpf(x) - ref) <= REL * r + 4 * n * TINY


def values_right(got, ref, n):
    return got is not None and len(got) == len(ref) and all(close(x, r, n) for x, r in zip(got, ref))


def references(run):
    a = matrix(run)
    n = run['n']
    try:
        ev = sorted(mpmath.eigsy(a, eigvals_only=True))
        sv = sorted(mpmath.svd_r(a, compute_uv=False), reverse=True)
    except Exception:
        return None
    try:
        det = mpmath.det(a)
    except Exception:  # mpmath's LU meets a column of exact zeros: singular
        det = mpmath.mpf(0)
    underflow = any(abs(e) < TINY / 2 for e in ev)
    return {'E': ev, 'G': sv, 'J': sv, 'det': det, 'underflow': underflow}


def judge(run, ref):
    n = run['n']
    out = {}
    if 'fail' in run:
        return {k: False for k in 'EGJL'}
    for k in 'EGJ':
        out[k] = values_right(run.get(k), ref[k], n)
    ld = run.get('L', [float('nan')])[0]
    if ref['det'] == 0:
        out['L'] = ld == -math.inf
    elif ld == -math.inf:
        out['L'] = ref['underflow']
    elif math.isnan(ld) or math.isinf(ld):
        out['L'] = False
    else:
        want = mpmath.log(abs(ref['det']))
        out['L'] = abs(ld - want) <= REL * max(1, abs(want))
    return out


def main():
    paths = sys.argv[1:]
    builds = [read(p) for p in paths]
    keys = sorted(builds[0])
    for p, b in zip(paths, builds):
        hung = sum(1 for r in b.values() if r.get('fail') == 'did not return')
        crashed = sum(1 for r in b.values() if r.get('fail') == 'crashed')
        gsl = sum(1 for r in b.values() if r.get('gsl'))
        print(f'{p}: {len(b)} matrices, {hung} did not return, {crashed} crashed, {gsl} with a GSL error')
    judged = 0
    worse = [{k: [] for k in 'EGJL'} for _ in builds]
    better = [{k: 0 for k in 'EGJL'} for _ in builds]
    right = [{k: 0 for k in 'EGJL'} for _ in builds]
    for t in keys:
        run0 = builds[0][t]
        if run0['n'] > 8:
            continue
        ref = references(run0)
        if ref is None:
            continue
        judged += 1
        verdicts = [judge(b[t], ref) for b in builds]
        for bi, v in enumerate(verdicts):
            for k in 'EGJL':
                right[bi][k] += v[k]
                if bi and verdicts[0][k] and not v[k]:
                    worse[bi][k].append(t)
                if bi and not verdicts[0][k] and v[k]:
                    better[bi][k] += 1
    names = {'E': 'eigenvalues', 'G': 'Golub-Reinsch', 'J': 'Jacobi', 'L': 'log-determinant'}
    print(f'{judged} matrices of order 2..8 judged against mpmath')
    for bi, p in enumerate(paths):
        print(p + ': right ' + ', '.join(f'{names[k]} {right[bi][k]}' for k in 'EGJL'))
        if bi:
            for k in 'EGJL':
                print(f'  {names[k]}: right in {paths[0]} and wrong here {len(worse[bi][k])}, '
                      f'the other way {better[bi][k]}; e.g. {worse[bi][k][:8]}')


main()
