// The per-thread last-warning code. Initial-exec TLS, as for the last error
// (common/fail.cpp): a plain %fs-relative access, no __tls_get_addr, so the
// shared object still needs libc alone; four more bytes of the static TLS
// space glibc keeps for libraries loaded with dlopen.
#include "common/warning.h"

#include <stdarg.h>

namespace {

__attribute__((tls_model("initial-exec"))) thread_local int t_last_warning = 0;

}  // namespace

namespace nuvmath {

void note_warning(int code) { t_last_warning = code; }

void warn(int code, Stream s, const char *fmt, ...)
{
    note_warning(code);
    va_list ap;
    va_start(ap, fmt);
    Console().vprint(s, fmt, ap);
    va_end(ap);
}

}  // namespace nuvmath

extern "C" {

int nuvmath_last_warning(void) { return t_last_warning; }

void nuvmath_clear_warning(void) { t_last_warning = 0; }

}  // extern "C"
