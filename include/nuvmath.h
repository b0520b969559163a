/*
 * nuvmath.h -- the public interface of libnuvmath.so.
 *
 * A flat C-linkage library of numerical routines over plain arrays and
 * numbers. Matrices are arrays of row pointers into one contiguous,
 * zero-filled block laid out row after row (element (i, j) is m[i][j], m[0] is
 * the whole block); allocate them with MatAlloc and release them with
 * MatDestroy. Vectors are plain double arrays with an int length.
 *
 * Conventions:
 *  - Output arguments come first (MatMultGen(C, A, m, k, B, n)), except
 *    Mat3Sub(A, B, O) and the GSL wrappers, which take their input first.
 *  - Errors are not returned as codes: a routine that cannot continue prints
 *    its message and calls exit(1). Every other routine checks nothing, and
 *    out-of-domain arguments give whatever the formulas give (Inf, NaN).
 *  - Process-wide state: the MT19937 generator and the running trapezoid
 *    estimate. Calls touching either must be serialised by the host; the
 *    quicksorts reseed the C library's rand() from the clock. Everything else
 *    is re-entrant on non-overlapping arguments.
 *
 * Link a host with:  -lnuvmath -lgsl -lgslcblas -lm
 *
 * Every exported name is also listed, family by family, in nuvmath.exports;
 * a test checks that this header, that list and the shared object agree.
 */
#ifndef NUVMATH_H
#define NUVMATH_H

#define NUVMATH_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Matrix storage: row-pointer matrices and 3-D arrays ============== */

/* A three-dimensional array: element (i, j, k) is planes[i][j][k], which is
 * block[(i*nrows + j)*ncols + k]. Made by Mat3DInit, released by
 * Mat3DDestroy. */
typedef struct Mat3D {
    int nplanes;
    int nrows;
    int ncols;
    double ***planes;
    double **rows;
    double *block;
} Mat3D;

/* Allocators never return NULL. On exhausted memory they call
 * perror("\n ERROR"), print their message on standard output and exit(1).
 * A rows*cols (or i*cols, or 3-D) product that overflows int takes the same
 * path with errno set to ENOMEM. rows = 0 yields a valid empty matrix whose
 * release is safe. */
NUVMATH_API double **MatAlloc(int rows, int cols);
NUVMATH_API char **MatCharAlloc(int rows, int cols);
NUVMATH_API int **MatIntInit(int rows, int cols);
/* Release through the address of the caller's variable, which is left NULL;
 * NULL or a variable holding NULL does nothing. */
NUVMATH_API void MatDestroy(double ***m);
NUVMATH_API void MatCharDestroy(char ***m);
NUVMATH_API void MatIntDestroy(int ***m);
/* If even the record cannot be allocated, the process ends with the same
 * perror line and pointer message as for its arrays. */
NUVMATH_API Mat3D *Mat3DInit(int nplanes, int nrows, int ncols);
/* NULL, or the address of a variable holding NULL, does nothing. */
NUVMATH_API void Mat3DDestroy(Mat3D **a);

/* ==== Console printing (standard output, then fflush(NULL)) ============ */

NUVMATH_API void MatPrint(double **m, int n);
NUVMATH_API void MatPrintRec(double **m, int rows, int cols);
NUVMATH_API void Mat3Print(double **m);
NUVMATH_API void Mat4Print(double **m);
NUVMATH_API void VecPrint(double *v, int n);

/* ==== General matrix products, copies and transposes =================== */

/* Block copies of n*n or rows*cols doubles from src[0] to dst[0] (MatAlloc layout); no overlap. */
NUVMATH_API void MatCpySqr(double **dst, double **src, int n);
NUVMATH_API void MatCpyGen(double **dst, double **src, int rows, int cols);
/* C (m x n) = U (m x k) * diag(S) * V (k x n), V as stored; first m*n doubles of C's block cleared first. */
NUVMATH_API void MatMultGenUSVOp(double **C, double **U, double *S, double **V, int m, int k, int n);
/* C (m x n) = A (m x k) * B (k x n); every product sums from 0.0 in increasing index, C apart from A and B. */
NUVMATH_API void MatMultGen(double **C, double **A, int m, int k, double **B, int n);
/* A <- A*B through a scratch MatAlloc(m, n) (B may be A); A has k columns and m rows, the result is m x n. */
NUVMATH_API void MatMultGenIp(double **A, int k, int m, double **B, int n);
/* C (n x p) = A^T * B with A m x n, B m x p. */
NUVMATH_API void MatTransMultGen(double **C, double **A, int m, int n, double **B, int p);
/* A <- A^T * B through a scratch MatAlloc(n, p) (B may be A); the n x p result overwrites A's block. */
NUVMATH_API void MatTransMultGenIp(double **A, int m, int n, double **B, int p);
/* C = A*B, all n x n; the full product, no symmetry assumed. */
NUVMATH_API void MatMultSym(double **C, double **A, double **B, int n);
/* C[i][j] = C[j][i] = A[i][j]*D[j][j] for j <= i; reads A's lower triangle only, so C may be A. */
NUVMATH_API void MatMultSymDiag(double **C, double **A, double **D, int n);
NUVMATH_API void MatTransIp(double **A, int n);
NUVMATH_API void MatTransOp(double **B, double **A, int n);

/* ==== Norms, traces and identity tests ================================= */

/* sqrt(sum (B-A)^2 / (m*n)) and sum |B-A| / (m*n); NaN when m*n is 0. */
NUVMATH_API double MatFrobNorm(double **A, double **B, int m, int n);
NUVMATH_API double MatDiff(double **A, double **B, int m, int n);
NUVMATH_API double MatTrace(double **A, int n);
/* 1 unless a signed off-diagonal element is above tol; a NaN element, or a NaN tol with n >= 1, gives 0. */
NUVMATH_API int TestZeroOffDiag(double **A, int n, double tol);
/* 1 if tol > FrobDiffNormIdentMat(A, n), else 0 (so 0 for a NaN distance or n = 0). */
NUVMATH_API int TestIdentMat(double **A, int n, double tol);
/* sqrt(sum of (A - I)^2 / n): divided by n, not n*n; NaN for n = 0. */
NUVMATH_API double FrobDiffNormIdentMat(double **A, int n);

/* ==== LU decomposition and inversion =================================== */

/* Crout LU in place, implicit pivoting, zero pivot -> 1e-15; zero row: message, carries on; no scratch (or n < 0): message, exit(1). */
NUVMATH_API void ludcmp(double **a, int n, int *index, double *d);
/* Replaces b by the solution of A x = b from ludcmp's factors and index; may be repeated. */
NUVMATH_API void lubksb(double **a, int n, int *index, double *b);
/* y = inverse of a truncated to 1e-8 steps (trunc() beyond int, NaN/Inf pass); a keeps the LU; no column (n < 0): exit(1) as ludcmp. */
NUVMATH_API void matinv(double **a, double **y, int n, int *index);

/* ==== Elimination with partial pivoting, order five ==================== */

/* Plain 5x5 arrays. A zero pivot column at step k < 4: "Matrix A is singular (at k=%d).\n" on stderr, exit(1). */
NUVMATH_API void gepp(double a[][5], double *b);
/* ainv = inverse of a; ainv apart from a. */
NUVMATH_API void mipp(double a[][5], double ainv[][5]);
/* a <- L and U of P*A; perm[i] = input row now in row i. */
NUVMATH_API void lupp(double a[][5], int *perm);
/* Replaces b by the solution of A x = b from lupp's factors and perm; no tests. */
NUVMATH_API void sslu(double a[][5], int *perm, double *b);

/* ==== Cholesky factorisation and symmetric log-determinant ============= */

/* A = L*L^T: strict lower L into a, diag(L) into p, diagonal kept, upper cleared; not positive definite (or NaN): stderr message, exit(1). */
NUVMATH_API void cholesky(double **a, int n, double *p);
/* Sum of ln|eigenvalue| of symmetric A (unchanged); unallocatable eigenvalue array: perror, stdout message, exit(1). */
NUVMATH_API double MatSymLnDet(double **A, int n);

/* ==== 3x3 matrices: basics, products, determinants and inverses ======== */

/* Sets A to the identity and returns A. */
NUVMATH_API double **Mat3Ident(double **A);
/* 1 when tol > |B[i][j] - A[i][j]| for all nine elements (strict: equal or NaN fails), else 0. */
NUVMATH_API int Mat3Eq(double **A, double **B, double tol);
/* Frobenius norm of B - A divided by sqrt(3). */
NUVMATH_API double Mat3FrobDiff(double **A, double **B);
/* 1 when tol > Mat3FrobDiff(A, B) (strict: equal or NaN fails), else 0. */
NUVMATH_API int Mat3FrobEq(double **A, double **B, double tol);
/* Copies the nine contiguous doubles at src[0] to dst[0]; both laid out as by MatAlloc(3, 3). */
NUVMATH_API void Mat3Cpy(double **dst, double **src);
/* O = A + B element by element; O may be A or B. */
NUVMATH_API void Mat3Add(double **O, double **A, double **B);
/* O = A - B element by element, output last; O may be A or B. */
NUVMATH_API void Mat3Sub(double **A, double **B, double **O);
NUVMATH_API void Mat3TransposeIp(double **A);
/* O = A^T; O must not be A. */
NUVMATH_API void Mat3TransposeOp(double **O, double **A);
/* out = M*v; out must not be v. */
NUVMATH_API void Mat3MultVec(double *out, double **M, double *v);
/* O = A*B; O must be distinct from A and B, as in every out-of-place product below. */
NUVMATH_API void Mat3MultOp(double **O, double **A, double **B);
/* A = A*B in place; B may be A. */
NUVMATH_API void Mat3MultIp(double **A, double **B);
/* B = B*A in place (the second argument is overwritten); B may be A. */
NUVMATH_API void Mat3PreMultIp(double **A, double **B);
/* O = U*diag(s[0], s[1], s[2])*V with V as given (pass V^T for an SVD factor V). */
NUVMATH_API void Mat3MultUSVOp(double **O, double **U, double *s, double **V);
/* O = A*A. */
NUVMATH_API void Mat3Sqr(double **O, double **A);
/* O = A*A^T. */
NUVMATH_API void Mat3SqrTrans2(double **O, double **A);
/* O = A^T*A. */
NUVMATH_API void Mat3SqrTrans1(double **O, double **A);
/* O = (A*A)^T. */
NUVMATH_API void Mat3TransSqr(double **O, double **A);
/* O = A^T*B. */
NUVMATH_API void Mat3MultTransA(double **O, double **A, double **B);
/* O = A*B^T. */
NUVMATH_API void Mat3MultTransB(double **O, double **A, double **B);
/* M[0][0]*M[1][1] - M[0][1]*M[1][0] (leading 2x2 block). */
NUVMATH_API double Mat2Det(double **M);
/* a*b - c*d: main-diagonal factors first, so rows (p, q), (r, t) give Mat2DetVals(p, t, q, r). */
NUVMATH_API double Mat2DetVals(double a, double b, double c, double d);
NUVMATH_API double Mat3Det(double **M);
/* O = A^-1 by the adjugate; O must not be A; singular A is not detected (Inf/NaN entries). */
NUVMATH_API void Mat3Invert(double **O, double **A);
/* As Mat3Invert from the upper triangle of A, mirrored; O must not be A. */
NUVMATH_API void Mat3SymInvert(double **O, double **A);

/* ==== Rotation matrices ================================================ */

/* 1 if R is orthonormal within tol, else 0 after a stdout diagnostic; a NaN error or NaN tol fails (error == tol passes). */
NUVMATH_API int VerifyRotMat(double **R, double tol);
/* A (contiguous) becomes the nearest proper rotation, printed before and after; unallocatable array: perror, stdout message, exit(1). */
NUVMATH_API void ClosestRotMatIp(double **A);
/* Angle in [0, pi]; at pi with no small component the largest is positive, the others signed from R[0][1], R[0][2], R[1][2]. */
NUVMATH_API double RotMat2AxisAngle(double **R, double *axis);
NUVMATH_API double RotMat2AxisAngleQuat(double **R, double *axis);

/* ==== 3-vectors and 4x4 matrices ======================================= */

/* out = R^T*v; out must not be v. */
NUVMATH_API void RotVec(double *out, double *v, double **R);
/* out = R*v; out must not be v. */
NUVMATH_API void InvRotVec(double *out, double *v, double **R);
/* out += R^T*v, products added one at a time; out must not be v. */
NUVMATH_API void RotVecAdd(double *out, double *v, double **R);
/* out += R*v, products added one at a time; out must not be v. */
NUVMATH_API void InvRotVecAdd(double *out, double *v, double **R);
/* 0 when sqrt(0.5*sum((a-b)^2/(a+b))/n) > tol, zero a+b skipped; else 1 (so NaN or n = 0: 1). */
NUVMATH_API int VecEq(double *a, double *b, int n, double tol);
/* Reverses v[0..n-1] in place; n < 2 does nothing. */
NUVMATH_API void RevVecIp(double *v, int n);
/* Smallest entry, NaN never taken; n <= 0 returns DBL_MAX. */
NUVMATH_API double VecSmallest(double *v, int n);
/* Largest entry, NaN never taken; n <= 0 returns -DBL_MAX. */
NUVMATH_API double VecBiggest(double *v, int n);
/* Copies the four rows of src to dst; rows need not be contiguous. */
NUVMATH_API void Mat4Copy(double **dst, double **src);
NUVMATH_API void Mat4TransposeIp(double **A);
/* O = A^T; O must not be A. */
NUVMATH_API void Mat4TransposeOp(double **O, double **A);

/* ==== Eigen, SVD and Cholesky through GSL; symmetric inverses ========== */

/* Ascending eigenvalues of contiguous symmetric a (lower triangle read), a kept; unallocatable copy: perror, stdout message, exit(1). */
NUVMATH_API void EigenvalsGSL(double **a, int n, double *eval);
/* Eigenvalues in GSL's order; a overwritten. */
NUVMATH_API void EigenvalsGSLDest(double **a, int n, double *eval);
/* Eigenvectors in evec's columns; sort 0 ascending, 1 descending, other unsorted; a kept; unallocatable copy: as EigenvalsGSL. */
NUVMATH_API void EigenGSL(double **a, int n, double *eval, double **evec, int sort);
/* As EigenGSL with a overwritten. */
NUVMATH_API void EigenGSLDest(double **a, int n, double *eval, double **evec, int sort);
/* a = U*diag(s)*V^T (Golub-Reinsch): a becomes U, v becomes V untransposed. */
NUVMATH_API void svdGSLDest(double **a, int n, double *s, double **v);
/* As svdGSLDest by one-sided Jacobi; returns GSL's status. */
NUVMATH_API int svdGSLJacobiDest(double **a, int n, double *s, double **v);
/* 3x3, a unchanged: a = u*diag(s)*vt, vt being V^T. */
NUVMATH_API void CalcGSLSVD3(double **a, double **u, double *s, double **vt);
/* a becomes GSL's factor (L below, L^T above the diagonal); returns GSL's status. */
NUVMATH_API int CholeskyGSLDest(double **a, int n);
/* ainv = V*diag(s > tol ? 1/s : 0)*U^T, ainv may be a; unallocatable singular values: perror, stdout message, exit(1). */
NUVMATH_API void PseudoinvSymGSL(double **a, double **ainv, int n, double tol);
/* ainv = E*diag(l > tol ? 1/l : 0)*E^T, exactly symmetric, ainv may be a; eval keeps those values; returns max/min eigenvalue. */
NUVMATH_API double InvSymEigenOp(double **ainv, double **a, int n, double *eval, double **evec, double tol);
/* a = E*diag(eval)*E^T, E the eigenvectors in evec's columns; a != evec. */
NUVMATH_API void EigenReconSym(double **a, double **evec, double *eval, int n);

/* ==== Random numbers: MT19937, deviates and shuffles =================== */

/* One process-wide MT19937 stream shared by every routine below; no locks, so
 * the host serialises these calls. Unseeded, it starts as after
 * init_genrand(5489). Seeding replaces the whole state; the next draw starts
 * the new sequence. Only the low 32 bits of s are used. */
NUVMATH_API void init_genrand(unsigned long s);
/* Seeds from count words (low 32 bits of each). count = 0 reads no word
 * (init_words may be NULL) and seeds as init_genrand(19650218) alone. */
NUVMATH_API void init_by_array(unsigned long *init_words, unsigned long count);
/* Tempered 32-bit word, 0 .. 4294967295. */
NUVMATH_API unsigned long genrand_int32(void);
/* The 32-bit word shifted right by one, 0 .. 2147483647. */
NUVMATH_API long genrand_int31(void);
/* Word * (1/4294967295): on [0, 1]. */
NUVMATH_API double genrand_real1(void);
/* Word * 2^-32: on [0, 1). */
NUVMATH_API double genrand_real2(void);
/* (word + 0.5) * 2^-32: on (0, 1). */
NUVMATH_API double genrand_real3(void);
/* Two words (27 + 26 high bits) * 2^-53: on [0, 1) with 53-bit resolution. */
NUVMATH_API double genrand_res53(void);
/* Exponential deviate, mean 1: -log(u), u redrawn while exactly 0 (never Inf). */
NUVMATH_API double expondev(void);
/* Standard normal by the polar method from the second uniform of each pair;
 * pairs with s >= 1 and the centre s = 0 are redrawn, so results are finite. */
NUVMATH_API double gaussdev(void);
/* Standard normal by inversion (Odeh-Evans), one uniform per call; a uniform of
 * exactly 0 is redrawn, so results are finite. */
NUVMATH_API double Normal(void);
/* Fills a[0..n-1] with a random permutation of 0..n-1; n <= 0 does nothing. */
NUVMATH_API void shuffle(int *a, int n);
/* Permutes the n entries of a in place, moving them bit for bit; n <= 1 does
 * nothing and draws nothing. */
NUVMATH_API void shufflef(double *a, int n);

/* ==== Sorting, extremes and scalar functions =========================== */

/* Exchange *x and *y: two doubles, two pointers. */
NUVMATH_API void swapd(double *x, double *y);
NUVMATH_API void swapc(void **x, void **y);
/* Partial quicksort of a[lo..hi] (inclusive) moving companion b along; ranges of 16 entries or fewer are left alone.
 * The pivot position comes from rand() after srand(time(NULL)): this resets the host's rand sequence. A step whose
 * clock reading equals the previous step's in the same call reuses that draw (rand's state is as if redrawn). The
 * smaller part is sorted by recursion, the larger in a loop: depth at most log2(n). The upward scan never reads past hi. */
NUVMATH_API void partial_quicksort2(double *a, void **b, int lo, int hi);
NUVMATH_API void partial_quicksort2d(double *a, double *b, int lo, int hi);
NUVMATH_API void partial_quicksort(double *a, int lo, int hi);
/* Insertion sort of a[0..n-1] moving companion b along; equal keys keep their order. */
NUVMATH_API void insort2(double *a, void **b, int n);
NUVMATH_API void insort2d(double *a, double *b, int n);
NUVMATH_API void insort(double *a, int n);
/* Ascending sort of a[0..n-1] with companion b (pointers, never dereferenced; or doubles): partial quicksort, then
 * insertion sort. n < 2 does nothing. */
NUVMATH_API void quicksort2(double *a, void **b, int n);
NUVMATH_API void quicksort2d(double *a, double *b, int n);
NUVMATH_API void quicksort(double *a, int n);
/* Index of the first smallest / largest entry; NaNs and entries not beyond +-DBL_MAX are never chosen; n <= 0 gives 0. */
NUVMATH_API int findmin(double *a, int n);
NUVMATH_API int findmax(double *a, int n);
/* x if x > y (x < y), otherwise y: ties and NaNs give y. */
NUVMATH_API double mymaxdbl(double x, double y);
NUVMATH_API double mymindbl(double x, double y);
NUVMATH_API int mymaxint(int x, int y);
NUVMATH_API int myminint(int x, int y);
/* ceil(x) if x - trunc(x) >= 0.5, else floor(x): halves up for x >= 0, floor for x < 0. Results outside int saturate
 * to INT_MIN / INT_MAX (so 2147483647.5 gives INT_MAX, -inf INT_MIN); NaN gives 0. */
NUVMATH_API int myround(double x);
/* x*x, (x*x)*x, and (x*x)*(x*x), by plain multiplication. */
NUVMATH_API double mysquare(double x);
NUVMATH_API double mycube(double x);
NUVMATH_API double mypow4(double x);

/* ==== Numerical integration ============================================ */

/* Stage n of the refined trapezoid rule for f(x, p1, p2) on [a, b]; call with n = 1, 2, 3, ... in turn. Keeps its running
 * estimate between calls (not re-entrant). n <= 0 acts as n = 2; n > 32 (2^31 or more new points) is refused: it calls no
 * f, returns NaN and sets the running estimate to NaN. */
NUVMATH_API double trapzd(double (*f)(double, double, double), double p1, double p2, double a, double b, int n);
/* Simpson's rule by trapzd to relative tolerance 1e-7; after 20 stages prints "\n ERROR303: Too many iterations in
 * routine qsimp " on stderr and returns the last estimate. Shares trapzd's estimate: not re-entrant. */
NUVMATH_API double integrate_qsimp(double (*f)(double, double, double), double p1, double p2, double a, double b);
/* Romberg integral of f over [a, a + h] (h > 0: a width, not an upper limit), at most maxsteps (clamped to 0..27)
 * stages, absolute tolerance eps; *status = 0 converged, -1 not. Ends even where the step falls below x's precision. */
NUVMATH_API double romberg_int(double a, double h, double eps, int maxsteps, double (*f)(double), int *status);
/* Romberg integral of f(x, p1, p2) over [a, b] (b > a): 5 stages at most, absolute tolerance 1e-8, no status. */
NUVMATH_API double integrate_romberg(double (*f)(double, double, double), double p1, double p2, double a, double b);

/* ==== Special functions ================================================ */

/* P(a, x). x < 0 or a < 0: ERROR12 on stderr, returns 0.0. a > 1e7 gives the
 * step 0 / 0.5 / 1 at x = a; a NaN x there goes on to the fraction (NaN). */
NUVMATH_API double gammp(double a, double x);
/* Q(a, x) = 1 - P(a, x). x < 0 or a < 0: ERROR13 (with a, x), returns 0.0. */
NUVMATH_API double gammq(double a, double x);
/* P(a, x) by its series (for x < a + 1). x < 0: ERROR15 and exit(1);
 * 1000 terms without convergence: ERROR16, returns 0.0. */
NUVMATH_API double gser(double a, double x);
/* Q(a, x) by its continued fraction (for x >= a + 1); 1000 steps without
 * convergence: ERROR14, returns the last value. */
NUVMATH_API double gcf(double a, double x);
/* Gamma(a, x) = tgamma(a) * gammq(a, x), with gammq's messages. */
NUVMATH_API double UpperIncompleteGamma(double a, double x);
/* I_x(a, b). x outside [0, 1] (NaN is not): message and exit(1). */
NUVMATH_API double betai(double a, double b, double x);
/* The continued fraction of I_x(a, b), for x < (a+1)/(a+b+2). Stops at a
 * relative step below 1e-15; 200 steps without it: message and exit(1). */
NUVMATH_API double betacf(double a, double b, double x);
/* B(a, b) = exp(lgamma(a) + lgamma(b) - lgamma(a + b)). */
NUVMATH_API double beta(double a, double b);
/* ln Gamma_p(a) for dimension p; 0 for p = 0. GSL's handler sees its poles. */
NUVMATH_API double MultivarLnGamma(int p, double a);
/* He_n(x), probabilists' Hermite polynomial; 0.0 for n < 0. */
NUVMATH_API double Hermite(int n, double x);
/* I_nu(x) by a 200-term power series (absolute tolerance 2^-23); NaN for
 * x < 0 with non-integer nu; inf/NaN once the terms overflow. */
NUVMATH_API double BesselI(double nu, double x);
NUVMATH_API double BesselI0(double x);
NUVMATH_API double BesselI1(double x);
/* I_0(x) by its power series to relative 1e-21. NaN gives NaN; once the sum
 * overflows (|x| above about 714) the result is +inf. */
NUVMATH_API double Izero(double x);
/* I_n(x), integer n, by downward recurrence normalised with Izero; 0.0 for
 * n < 0. Where Izero is +inf the result is +inf, negated for x < 0 and odd n.
 * Where tiny |x| (below ~5e-26 at n = 2) overflow the recurrence, the result
 * is the series' leading term (|x|/2)^n / n! instead of NaN. Huge n take time
 * in proportion (about 2n steps). */
NUVMATH_API double bessi(int n, double x);
/* I_0(x) and I_1(x) by the Abramowitz-Stegun polynomials (relative 6e-7). */
NUVMATH_API double bessi0(double x);
NUVMATH_API double bessi1(double x);

/* ==== Probability distributions ======================================== */

/* Parameters first, the point (x) or probability (u) last. No argument is
 * checked; outside a domain the formulas give what they give (Inf, NaN).
 * Integer sums and differences (n + 1, n - x, b - a + 1, ...) are formed
 * exactly, so no long argument overflows; double-to-long results saturate. */
/* ln(n!) = ln Gamma(n + 1) by a six-term Lanczos series; ~1e-14 off 0 at n = 0, 1. */
NUVMATH_API double LogFactorial(long n);
/* ln C(n, m); exactly 0.0 for m <= 0. */
NUVMATH_API double LogChoose(long n, long m);
/* P(a, x) = gamma(a, x)/Gamma(a): series below x = a + 1, continued fraction from there; 300 steps at most, silently. */
NUVMATH_API double InGamma(double a, double x);
/* The same value as InGamma(a, x). */
NUVMATH_API double InGammaP(double a, double x);
/* 1 - InGamma(a, x). */
NUVMATH_API double InGammaQ(double a, double x);
/* I_x(a, b); after 301 steps prints "    WARNING989: Maximum iterations in InBeta" (stdout, once) and returns its last value. */
NUVMATH_API double InBeta(double a, double b, double x);
/* 1 - p at x = 0, p for every other x. */
NUVMATH_API double pdfBernoulli(double p, long x);
/* 1 - p at x = 0, 1.0 for every other x. */
NUVMATH_API double cdfBernoulli(double p, long x);
/* 0 when u < 1 - p (strictly), otherwise 1. */
NUVMATH_API long idfBernoulli(double p, double u);
/* 1/(b - a + 1) whatever x is. */
NUVMATH_API double pdfEquilikely(long a, long b, long x);
/* (x - a + 1)/(b - a + 1), not clamped. */
NUVMATH_API double cdfEquilikely(long a, long b, long x);
/* a + trunc((b - a + 1) u), exact in 128 bits; a sum beyond long saturates to LONG_MAX/LONG_MIN, a NaN product gives a. */
NUVMATH_API long idfEquilikely(long a, long b, double u);
/* C(n, x) p^x (1 - p)^(n - x) through logarithms. */
NUVMATH_API double pdfBinomial(long n, double p, long x);
/* 1.0 for x >= n, else 1 - I_p(x + 1, n - x). */
NUVMATH_API double cdfBinomial(long n, double p, long x);
/* Smallest x >= 0 with cdf(x) > u, stepping from trunc(n p) within 0 ... n; u >= 1 gives n (0 if n < 0). */
NUVMATH_API long idfBinomial(long n, double p, double u);
/* (1 - p) p^x. */
NUVMATH_API double pdfGeometric(double p, long x);
/* 1 - p^(x + 1). */
NUVMATH_API double cdfGeometric(double p, long x);
/* trunc(ln(1 - u)/ln(p)), saturated: LONG_MAX at u = 1 and above the range, LONG_MIN below it, 0 for NaN. */
NUVMATH_API long idfGeometric(double p, double u);
/* C(n + x - 1, x) p^x (1 - p)^n through logarithms. */
NUVMATH_API double pdfPascal(long n, double p, long x);
/* 1 - I_p(x + 1, n). */
NUVMATH_API double cdfPascal(long n, double p, long x);
/* Smallest x >= 0 with cdf(x) > u, stepping from trunc(n p/(1 - p)); u >= 1 gives LONG_MAX; p >= 1 gives LONG_MAX (u >= 0) or 0. */
NUVMATH_API long idfPascal(long n, double p, double u);
/* m^x e^-m / x! through logarithms. */
NUVMATH_API double pdfPoisson(double m, long x);
/* 1 - P(x + 1, m). */
NUVMATH_API double cdfPoisson(double m, long x);
/* Smallest x >= 0 with cdf(x) > u, stepping from trunc(m) (~sqrt(m) steps); u >= 1, or a cdf of 0 at the start, gives LONG_MAX. */
NUVMATH_API long idfPoisson(double m, double u);
/* 1/(b - a) whatever x is. */
NUVMATH_API double pdfUniform(double a, double b, double x);
/* (x - a)/(b - a), not clamped. */
NUVMATH_API double cdfUniform(double a, double b, double x);
/* (b - a) u + a. */
NUVMATH_API double idfUniform(double a, double b, double u);
/* e^(-x/m)/m. */
NUVMATH_API double pdfExponential(double m, double x);
/* 1 - e^(-x/m). */
NUVMATH_API double cdfExponential(double m, double x);
/* -m ln(1 - u); -0.0 at u = 0. */
NUVMATH_API double idfExponential(double m, double u);
/* Density of the sum of n exponentials of mean b, for x > 0. */
NUVMATH_API double pdfErlang(long n, double b, double x);
/* P(n, x/b). */
NUVMATH_API double cdfErlang(long n, double b, double x);
/* Newton inverses (idfErlang, idfChisquare, idfStudent, idfNormal, idfLognormal): the Newton
 * result wherever it settles (|step| < 1e-10), at any u; after 200 unsettled steps, or at a NaN
 * or infinite iterate, bisection on the same cdf to ~1e-12 relative (u = 0 then gives the lower
 * end of the support, 0 or -inf); NaN where no root exists (u outside [0, 1]). */
NUVMATH_API double idfErlang(long n, double b, double u);
/* Density at x > 0 of the chi-square distribution with n degrees of freedom. */
NUVMATH_API double pdfChisquare(long n, double x);
/* P(n/2, x/2). */
NUVMATH_API double cdfChisquare(long n, double x);
/* Newton from n, with the safeguards of idfErlang. */
NUVMATH_API double idfChisquare(long n, double u);
/* Density of Student's t with n degrees of freedom. */
NUVMATH_API double pdfStudent(long n, double x);
/* From I(x^2/(x^2 + n); 1/2, n/2); exactly 0.5 at x = 0. */
NUVMATH_API double cdfStudent(long n, double x);
/* Newton from 0, with the safeguards of idfErlang; exactly 0 at u = 0.5. */
NUVMATH_API double idfStudent(long n, double u);
/* Normal density with mean m, standard deviation s. */
NUVMATH_API double pdfNormal(double m, double s, double x);
/* Phi((x - m)/s) from P(1/2, z^2/2); exactly 0.5 at x = m. */
NUVMATH_API double cdfNormal(double m, double s, double x);
/* Standard normal quantile (Newton from 0, safeguards of idfErlang) times s plus m; exactly m at u = 0.5. */
NUVMATH_API double idfNormal(double m, double s, double u);
/* Density of X with ln X normal (mean a, standard deviation b), for x > 0. */
NUVMATH_API double pdfLognormal(double a, double b, double x);
/* Phi((ln x - a)/b). */
NUVMATH_API double cdfLognormal(double a, double b, double x);
/* exp(standard normal quantile times b plus a). */
NUVMATH_API double idfLognormal(double a, double b, double u);

#ifdef __cplusplus
}
#endif

#endif /* NUVMATH_H */
