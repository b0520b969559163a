// The console layer and the host's output sink.
//
// The sink is a pair (function, data) that must be read as one: a print
// must never call the new function with the old data. The pair is guarded
// by a sequence counter: a writer makes the counter odd, stores both words
// and makes it even again; a reader takes the pair only if it saw the same
// even counter before and after reading it, and reads again otherwise. A
// reader never waits except while a writer is between its two counter
// updates (a few stores). Writers exclude one another on the counter.
#include "common/output.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace {

unsigned g_sequence = 0;
nuvmath_output_fn *g_fn = nullptr;
void *g_data = nullptr;

struct Sink {
    nuvmath_output_fn *fn;
    void *data;
};

// A spin-wait hint while a writer is between its two counter updates.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

Sink load_sink()
{
    for (;;) {
        unsigned before = __atomic_load_n(&g_sequence, __ATOMIC_ACQUIRE);
        if (before & 1u) {
            relax();
            continue;
        }
        Sink s{__atomic_load_n(&g_fn, __ATOMIC_RELAXED), __atomic_load_n(&g_data, __ATOMIC_RELAXED)};
        __atomic_thread_fence(__ATOMIC_ACQUIRE);
        if (__atomic_load_n(&g_sequence, __ATOMIC_RELAXED) == before)
            return s;
    }
}

void store_sink(nuvmath_output_fn *fn, void *data)
{
    unsigned s = __atomic_load_n(&g_sequence, __ATOMIC_RELAXED);
    for (;;) {
        if ((s & 1u) == 0 &&
            __atomic_compare_exchange_n(&g_sequence, &s, s + 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
            break;
        relax();
        s = __atomic_load_n(&g_sequence, __ATOMIC_RELAXED);
    }
    __atomic_thread_fence(__ATOMIC_RELEASE);
    __atomic_store_n(&g_fn, fn, __ATOMIC_RELAXED);
    __atomic_store_n(&g_data, data, __ATOMIC_RELAXED);
    __atomic_store_n(&g_sequence, s + 2, __ATOMIC_RELEASE);
}

inline FILE *file_of(nuvmath::Stream s) { return s == nuvmath::Stream::out ? stdout : stderr; }

}  // namespace

namespace nuvmath {

namespace detail {

void deliver_pieces(nuvmath_output_fn *fn, void *data, int stream, const char *text, size_t length)
{
    if (length <= kPieceMax && text[length] == '\0') {
        fn(stream, text, length, data);
        return;
    }
    // Copies, so that every piece the sink sees ends in a NUL.
    char piece[kPieceMax + 1];
    do {
        size_t n = length < kPieceMax ? length : kPieceMax;
        memcpy(piece, text, n);
        piece[n] = '\0';
        fn(stream, piece, n, data);
        text += n;
        length -= n;
    } while (length > 0);
}

}  // namespace detail

Console::Console()
{
    Sink s = load_sink();
    fn_ = s.fn;
    data_ = s.data;
}

void Console::deliver(Stream s, const char *text, size_t length)
{
    detail::deliver_pieces(fn_, data_, static_cast<int>(s), text, length);
}

void Console::put_char(Stream s, char c)
{
    if (fn_ == nullptr) {
        if (s == Stream::out)
            putchar(c);
        else
            fputc(c, stderr);
        return;
    }
    const char text[2] = {c, '\0'};
    deliver(s, text, 1);
}

void Console::put_text(Stream s, const char *text)
{
    if (fn_ == nullptr) {
        fputs(text, file_of(s));
        return;
    }
    deliver(s, text, strlen(text));
}

void Console::put_line(const char *text)
{
    if (fn_ == nullptr) {
        puts(text);
        return;
    }
    print(Stream::out, "%s\n", text);
}

void Console::print(Stream s, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vprint(s, fmt, ap);
    va_end(ap);
}

void Console::vprint(Stream s, const char *fmt, va_list ap)
{
    if (fn_ == nullptr) {
        vfprintf(file_of(s), fmt, ap);
        return;
    }
    va_list again;
    va_copy(again, ap);
    char buffer[kPieceMax + 1];
    int n = vsnprintf(buffer, sizeof buffer, fmt, ap);
    if (n < 0) {  // an encoding error: stdio would have written nothing either
        va_end(again);
        return;
    }
    size_t length = static_cast<size_t>(n);
    if (length <= kPieceMax) {
        va_end(again);
        deliver(s, buffer, length);
        return;
    }
    // Longer than any of the library's own formats give: formatted once more
    // in full, on the stack, and delivered in pieces.
    char *whole = static_cast<char *>(__builtin_alloca(length + 1));
    vsnprintf(whole, length + 1, fmt, again);
    va_end(again);
    deliver(s, whole, length);
}

void Console::error_line(const char *prefix)
{
    if (fn_ == nullptr) {
        perror(prefix);
        return;
    }
    // perror's line, "prefix: reason\n", with the C library's text for errno.
    char reason[256];
    const char *text = strerror_r(errno, reason, sizeof reason);
    print(Stream::err, "%s: %s\n", prefix, text);
}

void Console::flush_all()
{
    if (fn_ == nullptr)
        fflush(NULL);
}

}  // namespace nuvmath

extern "C" {

void nuvmath_set_output(nuvmath_output_fn *fn, void *data) { store_sink(fn, fn == nullptr ? nullptr : data); }

nuvmath_output_fn *nuvmath_get_output(void **data)
{
    Sink s = load_sink();
    if (data != NULL)
        *data = s.data;
    return s.fn;
}

}  // extern "C"
