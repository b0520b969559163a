/*
 * nuvmath_ext.h -- The extension interface of libnuvmath.so.
 *
 * Everything here is beside the classic interface of nuvmath.h and changes
 * nothing a host of that interface sees: a host that never calls these
 * functions gets exactly the classic behaviour. Every name begins with
 * nuvmath_.
 */
#ifndef NUVMATH_EXT_H
#define NUVMATH_EXT_H

#include "nuvmath.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Error handler ==================================================== */

/* The classic library ends the process on a condition it cannot continue
 * from: exhausted memory, a zero pivot column, a matrix that is not positive
 * definite, an argument outside a routine's domain, a continued fraction
 * that does not converge. A host that must survive these (a service, an
 * interpreter) installs a handler. With one installed, each such condition
 * calls it instead of printing and exiting; when it returns, the routine
 * gives back every piece of scratch storage it took and returns at once:
 *
 *   MatAlloc, MatCharAlloc, MatIntInit, Mat3DInit   NULL
 *   MatSymLnDet, InvSymEigenOp, gser, betai, betacf NaN (InvSymEigenOp's
 *                                                   outputs untouched)
 *   VerifyRotMat                                    0, nothing printed
 *   ludcmp                                          a, index, *d untouched
 *   matinv                                          a, y, index untouched
 *   gepp, mipp                                      b (ainv) all NaN; a
 *                                                   partly eliminated
 *   lupp                                            a all NaN; perm a
 *                                                   permutation, meaningless
 *   cholesky                                        p all NaN; a's diagonal
 *                                                   and upper triangle as
 *                                                   given, its strict lower
 *                                                   triangle partly written
 *   MatMultGenIp, MatTransMultGenIp, ClosestRotMatIp,
 *   EigenvalsGSL, EigenGSL, PseudoinvSymGSL         outputs untouched (and
 *                                                   nothing printed)
 *
 * A routine whose scratch comes from an allocation routine (MatSymLnDet's
 * eigenvectors, the in-place products, the rotations, the inverses) reports
 * through that routine: the handler sees "MatAlloc" and MatAlloc's message,
 * then the outer routine returns as above. betai reports its fraction's
 * failure as "betacf". The working buffers of the product, LU and Cholesky
 * kernels are not scratch of this kind: without them the plain loops run,
 * with the same results, and nothing is reported. Warnings that print and
 * carry on (ludcmp's zero row, gammp, gammq, gcf, gser's iteration limit,
 * integrate_qsimp, InBeta) are unchanged and never reach the handler. GSL's
 * own errors still go to GSL's handler, which the library does not touch.
 *
 * Without a handler (the default, and after nuvmath_set_error_handler(NULL))
 * the library behaves exactly as nuvmath.h describes, byte for byte: the
 * message on its stream and exit(1). */

/* The kinds of condition, as handed to a handler and returned by
 * nuvmath_last_error. */
enum nuvmath_error_code {
    nuvmath_error_none = 0,                  /* no error since the last clear */
    nuvmath_error_out_of_memory = 1,         /* an allocation the C library refused (errno is
                                                left as it set it), or a size product that
                                                overflows int (errno ENOMEM) */
    nuvmath_error_zero_pivot_column = 2,     /* gepp, mipp, lupp */
    nuvmath_error_not_positive_definite = 3, /* cholesky (a NaN diagonal sum included) */
    nuvmath_error_domain = 4,                /* gser with x < 0, betai with x outside [0, 1] */
    nuvmath_error_no_convergence = 5         /* betacf after 200 iterations */
};

/* An error handler. routine: the name of the routine that met the condition
 * ("MatAlloc", "cholesky", ...). message: exactly the text the routine
 * prints without a handler, newlines included (for exhausted memory the
 * routine's own message; the perror line before it is not part of it).
 * code: one of nuvmath_error_code. Both strings are valid only during the
 * call. The handler runs on the thread that called the routine, possibly on
 * several threads at once. It may return (the routine then returns as
 * above), end the process, or record the error for the host's own error
 * machinery; it must not leave by longjmp or a foreign exception, which
 * would skip the release of the routine's scratch storage. */
typedef void nuvmath_error_handler(const char *routine, const char *message, int code);

/* Installs handler for the whole process (an atomic exchange, safe from any
 * thread) and returns the one it replaces; NULL when none was installed.
 * NULL restores the classic behaviour. */
NUVMATH_API nuvmath_error_handler *nuvmath_set_error_handler(nuvmath_error_handler *handler);
/* The code of this thread's last fatal condition (set before the handler is
 * called); nuvmath_error_none when there was none since the thread began or
 * since nuvmath_clear_error. A successful call does not reset it: clear,
 * call, then check, as with errno. */
NUVMATH_API int nuvmath_last_error(void);
/* Sets this thread's last error to nuvmath_error_none. */
NUVMATH_API void nuvmath_clear_error(void);

#ifdef __cplusplus
}
#endif

#endif
