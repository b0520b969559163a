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

/* The kinds of fatal condition, as handed to an error handler and returned
 * by nuvmath_last_error (0: none). */
enum nuvmath_error_code {
    nuvmath_error_none = 0,
    nuvmath_error_out_of_memory = 1,         /* an allocation the C library refused */
    nuvmath_error_zero_pivot_column = 2,     /* gepp, mipp, lupp */
    nuvmath_error_not_positive_definite = 3, /* cholesky */
    nuvmath_error_domain = 4,                /* gser (x < 0), betai (x outside [0, 1]) */
    nuvmath_error_no_convergence = 5         /* betacf */
};

/* An error handler: routine is the name of the routine that met the
 * condition, message the exact text it would have printed (newlines
 * included), code one of the constants above. */
typedef void nuvmath_error_handler(const char *routine, const char *message, int code);

NUVMATH_API nuvmath_error_handler *nuvmath_set_error_handler(nuvmath_error_handler *handler);
NUVMATH_API int nuvmath_last_error(void);
NUVMATH_API void nuvmath_clear_error(void);

#ifdef __cplusplus
}
#endif

#endif
