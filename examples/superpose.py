#!/usr/bin/env python3
"""nuvmath demo from Python: superposing two noisy 3-D point sets.

The job of the C demo (examples/demo.c), step for step and with the same
numbers: a reference cloud of points is rotated by a random proper rotation
and perturbed with Gaussian noise; the rotation is recovered from the two
clouds alone (centre both, form the 3x3 cross-covariance, take its nearest
proper rotation), and the fit is judged: the angular error, the RMSD before
and after superposition, and a chi-square goodness-of-fit test of the
residual sum of squares under the noise model, with the accurate chi-square
survival function and inverse, at every point count. Run with the same
options, it prints what the C demo prints.

    python3 examples/superpose.py [--seed N] [--points N] [--sigma S]
"""
import math
import sys

import numpy as np

from nuvmath import random, rotation, stats

HALF_WIDTH = 10.0  # points are uniform in a cube of this half-width
PI = 3.141592653589793

USAGE = ("usage: nuvmath-demo [--seed N] [--points N] [--sigma S]\n"
         "  --seed N    seed of the MT19937 generator (default 20261220)\n"
         "  --points N  number of 3-D points, 3 ... 1000000 (default 300); the fit is\n"
         "              judged by a chi-square test\n"
         "  --sigma S   standard deviation of the noise per coordinate, > 0 (default 0.05)\n")


def parse_long(s, lo, hi):
    try:
        v = int(s, 10)
    except ValueError:
        return None
    return v if lo <= v <= hi and s.strip() == s and not s.startswith("+") else None


def parse_sigma(s):
    try:
        v = float(s)
    except ValueError:
        return None
    return v if v > 0.0 and math.isfinite(v) else None


def parse(argv):
    opts = {"--seed": 20261220, "--points": 300, "--sigma": 0.05}
    a = 0
    while a < len(argv):
        opt = argv[a]
        if opt in ("--help", "-h"):
            sys.stdout.write(USAGE)
            sys.exit(0)
        if a + 1 >= len(argv):
            sys.stderr.write(f"nuvmath-demo: {opt}: unknown option or missing value\n" + USAGE)
            sys.exit(2)
        val = argv[a + 1]
        a += 2
        if opt == "--seed":
            v = parse_long(val, 0, 4294967295)
        elif opt == "--points":
            v = parse_long(val, 3, 1000000)
        elif opt == "--sigma":
            v = parse_sigma(val)
        else:
            sys.stderr.write(f"nuvmath-demo: unknown option {opt}\n" + USAGE)
            sys.exit(2)
        if v is None:
            sys.stderr.write(f"nuvmath-demo: invalid value for {opt}: '{val}'\n" + USAGE)
            sys.exit(2)
        opts[opt] = v
    return opts["--seed"], opts["--points"], opts["--sigma"]


def axis_angle_to_matrix(k, t):
    """R = cos(t) I + sin(t) [k]x + (1 - cos(t)) k k^T for the unit axis k."""
    c, s = math.cos(t), math.sin(t)
    C = 1.0 - c
    return np.array([
        [c + k[0] * k[0] * C, k[0] * k[1] * C - k[2] * s, k[0] * k[2] * C + k[1] * s],
        [k[1] * k[0] * C + k[2] * s, c + k[1] * k[1] * C, k[1] * k[2] * C - k[0] * s],
        [k[2] * k[0] * C - k[1] * s, k[2] * k[1] * C + k[0] * s, c + k[2] * k[2] * C],
    ])


def centred(X):
    """X minus its column means, each mean summed in index order."""
    X = X.copy()
    n = X.shape[0]
    for j in range(3):
        mean = 0.0
        for v in X[:, j].tolist():
            mean += v
        X[:, j] -= mean / n
    return X


def residual_ss(R, X, Y):
    """Sum over points of |R x_i - y_i|^2 in the demo's order."""
    rx = rotation.rotate(X, R, inverse=True) if R is not None else X
    rss = 0.0
    for d in (rx - Y).ravel().tolist():
        rss += d * d
    return rss


def main(argv):
    seed, n, sigma = parse(argv)

    # 1. The generator: the library's classic stream.
    random.seed(seed)

    # 2. Reference points, a random proper rotation, a rotated noisy copy.
    X = HALF_WIDTH * (2.0 * random.real2(n * 3).reshape(n, 3) - 1.0)
    while True:
        axis = [random.gaussdev() for _ in range(3)]
        length = math.sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2])
        if not length < 1e-3:
            break
    axis = [a / length for a in axis]
    angle = 0.2 + 2.7 * random.real2()  # radians, away from 0 and pi
    Rtrue = axis_angle_to_matrix(axis, angle)
    Y = rotation.rotate(X, Rtrue, inverse=True) + sigma * random.gaussdev(n * 3).reshape(n, 3)

    print("nuvmath demo: superposing two noisy 3-D point sets")
    print("  %d points uniform in a cube of half-width %.1f, noise sigma %g per coordinate, seed %d\n"
          % (n, HALF_WIDTH, sigma, seed))
    print("True rotation:            axis (% .6f, % .6f, % .6f)  angle %10.6f deg"
          % (axis[0], axis[1], axis[2], angle * 180.0 / PI))

    # 3. Recover the rotation: centre, cross-covariance, nearest rotation.
    print("\nCross-covariance and its nearest proper rotation (printed by ClosestRotMatIp):")
    sys.stdout.flush()
    R, rmsd_before, rmsd_after = rotation.superpose(X, Y, show=True)
    print()
    valid = rotation.is_rotation(R, 1e-9)

    raxis, rangle = rotation.axis_angle(R)
    qaxis, qangle = rotation.axis_angle(R, method="quaternion")
    D = rotation.mat3_mul_bt(R, Rtrue)  # R Rtrue^T: the residual rotation
    _, err = rotation.axis_angle(D)
    rss = residual_ss(R, centred(X), centred(Y))

    print("Recovered (direct):       axis (% .6f, % .6f, % .6f)  angle %10.6f deg"
          % (raxis[0], raxis[1], raxis[2], rangle * 180.0 / PI))
    print("Recovered (quaternion):   axis (% .6f, % .6f, % .6f)  angle %10.6f deg"
          % (qaxis[0], qaxis[1], qaxis[2], qangle * 180.0 / PI))
    print("VerifyRotMat (tol 1e-9):  %s" % ("orthonormal" if valid else "FAILED"))
    print("Angular error:            %.6f deg" % (err * 180.0 / PI))

    # 4. The fit under the noise model: RSS/sigma^2 ~ chi-square(3N - 6).
    dof = 3 * n - 6
    chi2 = rss / (sigma * sigma)
    print("\nRMSD before superposition: %.6f" % rmsd_before)
    print("RMSD after superposition:  %.6f   (noise model: sigma*sqrt(3) = %.6f)"
          % (rmsd_after, sigma * math.sqrt(3.0)))
    print("RSS/sigma^2:               %.3f with %d degrees of freedom" % (chi2, dof))
    if dof > 0:
        # The upper tail directly: 1 - cdf would round to 0 or 1 in the tails.
        p = stats.chisquare.sf(float(dof), chi2)
        print("Goodness of fit:           p = %.4f (probability of an RSS at least this large)" % p)
        print("Expected 95%% range:        [%.3f, %.3f]"
              % (stats.chisquare.idf_accurate(float(dof), 0.025), stats.chisquare.idf_accurate(float(dof), 0.975)))
    return 0 if valid else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
