// Warnings that print and carry on. Each also leaves its code as this
// thread's last warning (nuvmath_last_warning, nuvmath_ext.h), set before
// its message goes out, so that a host's output sink can already read it.
#ifndef NUVMATH_COMMON_WARNING_H
#define NUVMATH_COMMON_WARNING_H

#include "common/output.h"
#include "nuvmath_ext.h"

namespace nuvmath {

// Records CODE (one of nuvmath_warning_code) as this thread's last warning.
void note_warning(int code);

// note_warning(code), then the message (a printf format and its arguments)
// on stream S through the console layer: fprintf(stderr, ...) or printf
// without a sink.
void warn(int code, Stream s, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

}  // namespace nuvmath

#endif
