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

/* ==== Norms, traces and identity tests ================================= */

/* ==== LU decomposition and inversion =================================== */

/* ==== Elimination with partial pivoting, order five ==================== */

/* ==== Cholesky factorisation and symmetric log-determinant ============= */

/* ==== 3x3 matrices: basics, products, determinants and inverses ======== */

/* ==== Rotation matrices ================================================ */

/* ==== 3-vectors and 4x4 matrices ======================================= */

/* ==== Eigen, SVD and Cholesky through GSL; symmetric inverses ========== */

/* ==== Random numbers: MT19937, deviates and shuffles =================== */

/* ==== Sorting, extremes and scalar functions =========================== */

/* ==== Numerical integration ============================================ */

/* ==== Special functions ================================================ */

/* ==== Probability distributions ======================================== */

#ifdef __cplusplus
}
#endif

#endif /* NUVMATH_H */
