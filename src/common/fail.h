// Fatal-error reporting shared by every family.
//
// A condition a routine cannot continue from goes to the process-wide error
// handler a host may install (nuvmath_set_error_handler, nuvmath_ext.h).
// Without one, the library does what it always did: the message on its
// stream and exit(1), and these helpers never return. With one, they record
// the code as this thread's last error, hand the handler the routine's name,
// the exact text that would have been printed and the code, and return if
// the handler does: the caller then releases every piece of scratch storage
// it took and returns at once (NaN from a routine with a value, NULL from an
// allocation routine, outputs as the public header describes).
//
// Callers therefore treat every call below as one that may return.
#ifndef NUVMATH_COMMON_FAIL_H
#define NUVMATH_COMMON_FAIL_H

#include "nuvmath_ext.h"

namespace nuvmath {

// Exhausted memory in ROUTINE (code nuvmath_error_out_of_memory). Without a
// handler: perror("\n ERROR") on standard error, then the message (a printf
// format and its arguments) on standard output, exit(1). errno is left as
// the failed request set it, also for a handler.
void alloc_fail(const char *routine, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// Any other fatal condition in ROUTINE, of kind CODE. Without a handler: the
// message on standard error alone, exit(1).
void fatal_stderr(const char *routine, int code, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

// The NaN that value routines return after a fatal condition.
inline double failed_value() { return __builtin_nan(""); }

}  // namespace nuvmath

#endif
