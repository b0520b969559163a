// Fatal-error helpers shared by every family. The library reports failures it
// cannot continue from by a message and exit(1), never by a return code.
#ifndef NUVMATH_COMMON_FAIL_H
#define NUVMATH_COMMON_FAIL_H

namespace nuvmath {

// Exhausted memory: perror("\n ERROR") on standard error, then the routine's
// own message (a printf format and its arguments) on standard output, exit(1).
[[noreturn]] void alloc_fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// A fatal condition reported on standard error alone (fprintf), then exit(1).
[[noreturn]] void fatal_stderr(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace nuvmath

#endif
