/*
 * nuvmath demo: superposing two noisy 3-D point sets.
 *
 * A reference cloud of points is rotated by a random proper rotation and
 * perturbed with Gaussian noise. The program recovers the rotation from the
 * two clouds alone (centre both, form the 3x3 cross-covariance, take its
 * nearest proper rotation), and judges the fit: the angular error, the RMSD
 * before and after superposition, and a chi-square goodness-of-fit test of the
 * residual sum of squares under the noise model, at every point count it
 * accepts, with the accurate chi-square survival function and inverse of
 * nuvmath_ext.h (the classic cdfChisquare is accurate only up to about 7000
 * degrees of freedom, 2335 points).
 *
 *   nuvmath-demo [--seed N] [--points N] [--sigma S]
 */
#include "nuvmath_ext.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define HALF_WIDTH 10.0 /* points are uniform in a cube of this half-width */
#define PI 3.141592653589793

static void usage(FILE *f)
{
    fprintf(f,
            "usage: nuvmath-demo [--seed N] [--points N] [--sigma S]\n"
            "  --seed N    seed of the MT19937 generator (default 20261220)\n"
            "  --points N  number of 3-D points, 3 ... 1000000 (default 300); the fit is\n"
            "              judged by a chi-square test\n"
            "  --sigma S   standard deviation of the noise per coordinate, > 0 (default 0.05)\n");
}

static int parse_long(const char *s, long lo, long hi, long *out)
{
    char *end;
    errno = 0;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi)
        return 0;
    *out = v;
    return 1;
}

static int parse_sigma(const char *s, double *out)
{
    char *end;
    errno = 0;
    double v = strtod(s, &end);
    if (errno != 0 || end == s || *end != '\0' || !(v > 0.0) || !isfinite(v))
        return 0;
    *out = v;
    return 1;
}

/* R = cos(t) I + sin(t) [k]x + (1 - cos(t)) k k^T for the unit axis k. */
static void axis_angle_to_matrix(double **R, const double *k, double t)
{
    double c = cos(t), s = sin(t), C = 1.0 - c;
    R[0][0] = c + k[0] * k[0] * C;
    R[0][1] = k[0] * k[1] * C - k[2] * s;
    R[0][2] = k[0] * k[2] * C + k[1] * s;
    R[1][0] = k[1] * k[0] * C + k[2] * s;
    R[1][1] = c + k[1] * k[1] * C;
    R[1][2] = k[1] * k[2] * C - k[0] * s;
    R[2][0] = k[2] * k[0] * C - k[1] * s;
    R[2][1] = k[2] * k[1] * C + k[0] * s;
    R[2][2] = c + k[2] * k[2] * C;
}

static void centre(double **X, int n)
{
    for (int j = 0; j < 3; j++) {
        double mean = 0.0;
        for (int i = 0; i < n; i++)
            mean += X[i][j];
        mean /= n;
        for (int i = 0; i < n; i++)
            X[i][j] -= mean;
    }
}

/* Sum over points of |R x_i - y_i|^2 (R = NULL: the identity). */
static double residual_ss(double **R, double **X, double **Y, int n)
{
    double rss = 0.0, rx[3];
    for (int i = 0; i < n; i++) {
        if (R)
            InvRotVec(rx, X[i], R); /* rx = R x_i */
        else
            memcpy(rx, X[i], sizeof rx);
        for (int j = 0; j < 3; j++)
            rss += (rx[j] - Y[i][j]) * (rx[j] - Y[i][j]);
    }
    return rss;
}

int main(int argc, char **argv)
{
    long seed = 20261220, npoints = 300;
    double sigma = 0.05;

    for (int a = 1; a < argc; a++) {
        const char *opt = argv[a];
        if (strcmp(opt, "--help") == 0 || strcmp(opt, "-h") == 0) {
            usage(stdout);
            return 0;
        }
        if (a + 1 >= argc) {
            fprintf(stderr, "nuvmath-demo: %s: unknown option or missing value\n", opt);
            usage(stderr);
            return 2;
        }
        const char *val = argv[++a];
        int ok;
        if (strcmp(opt, "--seed") == 0)
            ok = parse_long(val, 0, 4294967295L, &seed);
        else if (strcmp(opt, "--points") == 0)
            ok = parse_long(val, 3, 1000000, &npoints);
        else if (strcmp(opt, "--sigma") == 0)
            ok = parse_sigma(val, &sigma);
        else {
            fprintf(stderr, "nuvmath-demo: unknown option %s\n", opt);
            usage(stderr);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "nuvmath-demo: invalid value for %s: '%s'\n", opt, val);
            usage(stderr);
            return 2;
        }
    }
    int n = (int)npoints;

    /* 1. The generator. */
    init_genrand((unsigned long)seed);

    /* 2. Reference points, a random proper rotation, a rotated noisy copy. */
    double **X = MatAlloc(n, 3), **Y = MatAlloc(n, 3);
    double **Rtrue = MatAlloc(3, 3), **R = MatAlloc(3, 3), **D = MatAlloc(3, 3);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            X[i][j] = HALF_WIDTH * (2.0 * genrand_real2() - 1.0);

    double axis[3], len;
    do {
        for (int j = 0; j < 3; j++)
            axis[j] = gaussdev();
        len = sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    } while (len < 1e-3);
    for (int j = 0; j < 3; j++)
        axis[j] /= len;
    double angle = 0.2 + 2.7 * genrand_real2(); /* radians, away from 0 and pi */
    axis_angle_to_matrix(Rtrue, axis, angle);

    for (int i = 0; i < n; i++) {
        InvRotVec(Y[i], X[i], Rtrue); /* y_i = R x_i */
        for (int j = 0; j < 3; j++)
            Y[i][j] += sigma * gaussdev();
    }

    printf("nuvmath demo: superposing two noisy 3-D point sets\n");
    printf("  %d points uniform in a cube of half-width %.1f, noise sigma %g per coordinate, seed %ld\n\n",
           n, HALF_WIDTH, sigma, seed);
    printf("True rotation:            axis (% .6f, % .6f, % .6f)  angle %10.6f deg\n",
           axis[0], axis[1], axis[2], angle * 180.0 / PI);

    /* 3. Recover the rotation: centre, cross-covariance Y^T X, nearest rotation. */
    centre(X, n);
    centre(Y, n);
    double rmsd_before = sqrt(residual_ss(NULL, X, Y, n) / n);
    MatTransMultGen(R, Y, n, 3, X, 3); /* R = sum over points of y_i x_i^T */

    printf("\nCross-covariance and its nearest proper rotation (printed by ClosestRotMatIp):\n");
    ClosestRotMatIp(R);
    printf("\n");
    int valid = VerifyRotMat(R, 1e-9);

    double raxis[3], qaxis[3];
    double rangle = RotMat2AxisAngle(R, raxis);
    double qangle = RotMat2AxisAngleQuat(R, qaxis);
    Mat3MultTransB(D, R, Rtrue); /* R Rtrue^T: the residual rotation */
    double daxis[3];
    double err = RotMat2AxisAngle(D, daxis);
    double rmsd_after = sqrt(residual_ss(R, X, Y, n) / n);
    double rss = residual_ss(R, X, Y, n);

    printf("Recovered (direct):       axis (% .6f, % .6f, % .6f)  angle %10.6f deg\n",
           raxis[0], raxis[1], raxis[2], rangle * 180.0 / PI);
    printf("Recovered (quaternion):   axis (% .6f, % .6f, % .6f)  angle %10.6f deg\n",
           qaxis[0], qaxis[1], qaxis[2], qangle * 180.0 / PI);
    printf("VerifyRotMat (tol 1e-9):  %s\n", valid ? "orthonormal" : "FAILED");
    printf("Angular error:            %.6f deg\n", err * 180.0 / PI);

    /* 4. The fit under the noise model: RSS/sigma^2 ~ chi-square(3N - 6). */
    long dof = 3L * n - 6;
    double chi2 = rss / (sigma * sigma);
    printf("\nRMSD before superposition: %.6f\n", rmsd_before);
    printf("RMSD after superposition:  %.6f   (noise model: sigma*sqrt(3) = %.6f)\n",
           rmsd_after, sigma * sqrt(3.0));
    printf("RSS/sigma^2:               %.3f with %ld degrees of freedom\n", chi2, dof);
    if (dof > 0) {
        /* The upper tail directly: 1 - cdf would round to 0 or 1 in the tails. */
        double p = nuvmath_chisquare_sf((double)dof, chi2);
        printf("Goodness of fit:           p = %.4f (probability of an RSS at least this large)\n", p);
        printf("Expected 95%% range:        [%.3f, %.3f]\n",
               nuvmath_chisquare_idf((double)dof, 0.025), nuvmath_chisquare_idf((double)dof, 0.975));
    }

    MatDestroy(&X);
    MatDestroy(&Y);
    MatDestroy(&Rtrue);
    MatDestroy(&R);
    MatDestroy(&D);
    return valid ? 0 : 1;
}
