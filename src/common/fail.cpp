#include "common/fail.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

namespace nuvmath {

void alloc_fail(const char *fmt, ...)
{
    perror("\n ERROR");
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
    exit(1);
}

void fatal_stderr(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    exit(1);
}

}  // namespace nuvmath
