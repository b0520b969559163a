// The library's one way to the console.
//
// Every byte the library writes (print routines, diagnostics, warnings,
// fatal messages) goes through a Console. Without a host's sink
// (nuvmath_set_output) each call below is exactly the stdio call named in
// its comment, on the same stream, so buffering and interleaving with the
// host's own stdio are what they always were. With a sink, the same text is
// formatted by the C library (vsnprintf: every number byte for byte as
// printf renders it) into a fixed buffer on the stack and handed to the
// sink, one piece per stdio call; nothing touches stdio then, not even the
// flushes. A piece longer than kPieceMax bytes (none of the library's
// formats can produce one: its longest line, four %14.8f of -DBL_MAX, is
// 1285 bytes) is delivered in consecutive pieces of at most kPieceMax bytes.
// No allocation on either path.
//
// A Console reads the sink once, when it is made: a routine makes one at
// its start, so all its pieces go to one destination even if a host swaps
// the sink meanwhile.
#ifndef NUVMATH_COMMON_OUTPUT_H
#define NUVMATH_COMMON_OUTPUT_H

#include "nuvmath_ext.h"

#include <stdarg.h>
#include <stddef.h>

namespace nuvmath {

enum class Stream { out = nuvmath_stream_stdout, err = nuvmath_stream_stderr };

// The largest piece handed to a sink, in bytes (a NUL follows it).
constexpr size_t kPieceMax = 2048;

class Console {
public:
    Console();

    // putchar(c) / fputc(c, stderr)
    void put_char(Stream s, char c);
    // fputs(text, stream)
    void put_text(Stream s, const char *text);
    // puts(text): text and a newline on standard output, one piece
    void put_line(const char *text);
    // printf / fprintf(stderr, ...)
    void print(Stream s, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
    void vprint(Stream s, const char *fmt, va_list ap);
    // perror(prefix): "prefix: <strerror(errno)>\n" on standard error
    void error_line(const char *prefix);
    // fflush(NULL); nothing with a sink
    void flush_all();

    bool has_sink() const { return fn_ != nullptr; }

private:
    void deliver(Stream s, const char *text, size_t length);

    nuvmath_output_fn *fn_;
    void *data_;
};

namespace detail {
// Hands TEXT (LENGTH bytes, any length) to FN in pieces of at most kPieceMax
// bytes, each followed by a NUL. Exposed for the tests of the piece rule.
void deliver_pieces(nuvmath_output_fn *fn, void *data, int stream, const char *text, size_t length);
}  // namespace detail

}  // namespace nuvmath

#endif
