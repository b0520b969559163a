// The error handler and the fatal-error helpers.
//
// The handler is one process-wide function pointer, read and replaced
// atomically, so a host may install it from any thread while others run.
// The last-error code is per thread. It uses the initial-exec TLS model: an
// access is then a plain %fs-relative load, and the shared object needs no
// __tls_get_addr from the dynamic loader (its only needed library stays
// libc). Such a library still loads with dlopen, from the static TLS space
// glibc keeps in reserve for this; four bytes of it are used here.
#include "common/fail.h"
#include "common/output.h"

#include <stdarg.h>
#include <stdio.h>  // vsnprintf
#include <stdlib.h>

namespace {

nuvmath_error_handler *g_handler = nullptr;

__attribute__((tls_model("initial-exec"))) thread_local int t_last_error = 0;

// Longer than any message of the library; a longer one would be cut here,
// for a handler only.
constexpr int kMessageMax = 512;

nuvmath_error_handler *current_handler() { return __atomic_load_n(&g_handler, __ATOMIC_ACQUIRE); }

void hand_over(nuvmath_error_handler *h, const char *routine, int code, const char *fmt, va_list ap)
{
    char message[kMessageMax];
    vsnprintf(message, sizeof message, fmt, ap);
    t_last_error = code;
    h(routine, message, code);
}

}  // namespace

namespace nuvmath {

void alloc_fail(const char *routine, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    nuvmath_error_handler *h = current_handler();
    if (h != nullptr) {
        hand_over(h, routine, nuvmath_error_out_of_memory, fmt, ap);
        va_end(ap);
        return;
    }
    nuvmath::Console c;
    c.error_line("\n ERROR");
    c.vprint(nuvmath::Stream::out, fmt, ap);
    va_end(ap);
    exit(1);
}

void fatal_stderr(const char *routine, int code, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    nuvmath_error_handler *h = current_handler();
    if (h != nullptr) {
        hand_over(h, routine, code, fmt, ap);
        va_end(ap);
        return;
    }
    nuvmath::Console().vprint(nuvmath::Stream::err, fmt, ap);
    va_end(ap);
    exit(1);
}

}  // namespace nuvmath

extern "C" {

nuvmath_error_handler *nuvmath_set_error_handler(nuvmath_error_handler *handler)
{
    return __atomic_exchange_n(&g_handler, handler, __ATOMIC_ACQ_REL);
}

int nuvmath_last_error(void) { return t_last_error; }

void nuvmath_clear_error(void) { t_last_error = 0; }

}  // extern "C"
