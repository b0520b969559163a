/*
 * nuvmath_ext.h -- The extension interface of libnuvmath.so, for hosts that
 * embed the library: threaded programs, services and interpreters.
 *
 * Everything here sits beside the classic interface of nuvmath.h (which this
 * header includes) and changes nothing in it: a host that never calls these
 * functions sees exactly the classic behaviour. Every name begins with
 * nuvmath_. The header compiles as C11 and as C++.
 *
 * Generators: nuvmath_mt19937 is one complete MT19937 generator that the host
 * owns and places where it likes (on the stack, in an array per thread,
 * inside its own structs); the library never allocates one. A zero-filled
 * object is unseeded and starts, like the classic stream, as after seeding
 * with 5489. Each nuvmath_mt_ routine named after a classic one is that
 * routine applied to the given object: same words consumed, same bits
 * returned. The classic routines are these applied to the one process-wide
 * object. Beyond them: jumps ahead (independent streams for parallel work),
 * states in numpy's convention, unbiased bounded integers and bulk forms.
 * Calls on one object must not overlap; calls on different objects may run
 * on any threads at once.
 *
 * Integration: forms of trapzd and integrate_qsimp in which the caller holds
 * the running estimate, and forms of all three rules for an integrand that
 * takes a user-data pointer, double f(double x, void *data). They keep no
 * state of their own and may be nested or run concurrently.
 *
 * Error handler: a host that must survive the library's fatal conditions
 * (a service, an interpreter) installs a handler, which then sees each of
 * them in place of the classic message and exit(1); the routine returns,
 * and a per-thread last-error code tells the host what happened.
 *
 * Output sink and warning codes: a host that cannot see the process's
 * standard streams (a notebook, a service, a test runner) takes every byte
 * the library prints through a function of its own, and learns of each
 * warning that carries on from a per-thread code.
 *
 * Accurate forms: the incomplete gamma and beta ratios and the thirteen
 * distributions to full double precision over their whole parameter range,
 * both tails computed directly, beside the classic forms, which are
 * unchanged.
 *
 * Pointers: each function's comment says what it does with a NULL argument
 * where it accepts one or checks for one; every other pointer must be valid.
 *
 * Every exported name is listed in nuvmath.exports, the classic names under
 * the version node NUVMATH_1, these under NUVMATH_EXT_1 as first released and
 * NUVMATH_EXT_2 for the names added since (the generators' streams, states,
 * bounded integers and further bulk forms, as a note in their section says;
 * the output sink and the warning codes onward, and the accurate forms).
 */
#ifndef NUVMATH_EXT_H
#define NUVMATH_EXT_H

#include "nuvmath.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Generator objects: MT19937 owned by the host ===================== */

/* One MT19937 generator: 2504 bytes, no pointers inside, so a copy (assignment
 * or memcpy) is an independent generator at the same point of the same stream.
 * Zero-fill it (= {0} in C, {} in C++, where = {0} draws -Wextra's
 * missing-field-initializers warning; or memset) or seed it before the first
 * draw; it needs no alignment beyond its type's. Every g below must point to
 * one: a NULL g is not checked and crashes. The fields are the library's to
 * change (nuvmath_mt_set_state is the way to put a state in): state holds the
 * 624 words (each stays below 2^32); left counts the words of the current
 * block not yet drawn, the next one being state[624 - left] (so 624 - left is
 * the read position), and 0 (or any value above 624) renews the block at the
 * next draw. seeded is 0 until a seeding call or nuvmath_mt_set_state, and
 * the library reads it only when it renews the block (the draw after the last
 * word of a block, the very first draw of a zero-filled object included) and
 * in nuvmath_mt_discard, nuvmath_mt_jump and nuvmath_mt_get_state: an object
 * still unseeded then is seeded with 5489 if its 624 words are all zero, and
 * otherwise keeps its words as they are; seeded is 1 from then on. So a
 * zero-filled object draws the stream of nuvmath_mt_seed(g, 5489) from its
 * first draw, and an object whose words a host wrote itself continues from
 * those words whatever seeded says. */
typedef struct nuvmath_mt19937 {
    uint32_t state[624];
    uint32_t left;
    uint32_t seeded;
} nuvmath_mt19937;

/* Seeds g from s, of which only the low 32 bits are used (init_genrand). The
 * next draw starts the new sequence. */
NUVMATH_API void nuvmath_mt_seed(nuvmath_mt19937 *g, unsigned long s);
/* Seeds g from words[0..count-1], low 32 bits of each (init_by_array). count = 0
 * reads no word and seeds as nuvmath_mt_seed(g, 19650218); so does a NULL
 * words, whatever count says. */
NUVMATH_API void nuvmath_mt_seed_array(nuvmath_mt19937 *g, const unsigned long *words, unsigned long count);
/* One tempered 32-bit word of g's stream, 0 .. 4294967295 (genrand_int32). */
NUVMATH_API unsigned long nuvmath_mt_int32(nuvmath_mt19937 *g);
/* The word shifted right by one, 0 .. 2147483647 (genrand_int31). */
NUVMATH_API long nuvmath_mt_int31(nuvmath_mt19937 *g);
/* Word * (1/4294967295): on [0, 1] (genrand_real1). */
NUVMATH_API double nuvmath_mt_real1(nuvmath_mt19937 *g);
/* Word * 2^-32: on [0, 1) (genrand_real2). */
NUVMATH_API double nuvmath_mt_real2(nuvmath_mt19937 *g);
/* (word + 0.5) * 2^-32: on (0, 1) (genrand_real3). */
NUVMATH_API double nuvmath_mt_real3(nuvmath_mt19937 *g);
/* Two words (27 + 26 high bits) * 2^-53: on [0, 1) with 53-bit resolution
 * (genrand_res53). */
NUVMATH_API double nuvmath_mt_res53(nuvmath_mt19937 *g);
/* Exponential deviate with mean 1 from g's real2 uniforms (expondev). */
NUVMATH_API double nuvmath_mt_expondev(nuvmath_mt19937 *g);
/* Standard normal deviate by the polar method (gaussdev). */
NUVMATH_API double nuvmath_mt_gaussdev(nuvmath_mt19937 *g);
/* Standard normal deviate by inversion, one uniform per call (Normal). */
NUVMATH_API double nuvmath_mt_normal(nuvmath_mt19937 *g);
/* Fills a[0..n-1] with a random permutation of 0..n-1, n - 1 draws; n <= 0
 * or a NULL a does nothing (shuffle). */
NUVMATH_API void nuvmath_mt_shuffle(nuvmath_mt19937 *g, int *a, int n);
/* Permutes the n entries of a in place, bit for bit; n <= 1 draws nothing,
 * a NULL a does nothing (shufflef). */
NUVMATH_API void nuvmath_mt_shufflef(nuvmath_mt19937 *g, double *a, int n);
/* Bulk draws: out[0..n-1] receive the next n words of g's stream, or those words
 * times 2^-32 (doubles on [0, 1)), exactly as n calls of nuvmath_mt_int32 or
 * nuvmath_mt_real2 would give them, wherever in its block g stands; g is left
 * where those calls would leave it. n = 0 writes and draws nothing; so does a
 * NULL out, whatever n says. */
NUVMATH_API void nuvmath_mt_fill_int32(nuvmath_mt19937 *g, uint32_t *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_real2(nuvmath_mt19937 *g, double *out, size_t n);

/* From here to the end of this section: independent streams (long jumps
 * ahead), saved states in numpy's convention, bounded integers and the
 * remaining bulk forms, exported at the version node NUVMATH_EXT_2. */

/* Advances g by n words, as n calls of nuvmath_mt_int32 would, and leaves g
 * exactly as they would (words, countdown and seeded flag), in time that grows
 * with log n: plain block renewals up to about five million words, beyond
 * that one to two milliseconds whatever n. n = 0 changes nothing. This and
 * the two jumps below allocate nothing and use about 50 KB of stack. */
NUVMATH_API void nuvmath_mt_discard(nuvmath_mt19937 *g, uint64_t n);
/* Advances g by 2^e words, exactly as 2^e calls of nuvmath_mt_int32 would
 * (for e < 64, as nuvmath_mt_discard(g, 2^e)). About a millisecond for
 * e = 64, 128, 192 or 256, whose powers are tabulated; any other e costs one
 * polynomial squaring (some 30 microseconds) per unit beyond the nearest of
 * them below, counting e modulo 19937 (the period 2^19937 - 1 makes that
 * part of the work repeat), so at most about 0.6 s. e = 128 is the distance
 * numpy's MT19937.jumped() uses: streams of one seed jumped by 0, 1, 2, ...
 * times 2^128 words cannot overlap in any feasible run. numpy's own jumped()
 * state differs (see nuvmath_mt_jump_numpy). */
NUVMATH_API void nuvmath_mt_jump(nuvmath_mt19937 *g, unsigned e);
/* g's state transformed exactly as numpy's MT19937.jumped(jumps) transforms
 * the state (key, pos) of nuvmath_mt_get_state, bit for bit, for hosts that
 * must reproduce numpy's jumped streams. numpy reads key as the window of the
 * 624 words last generated, oldest first from key[p], p = pos mod 624 (pos 624
 * counts as 0); advances that window by 2^128 words; and stores it back,
 * oldest first, from key[p'], p' = p - 35 mod 624, with pos = p' (jumps times).
 * Its draws, though, take key[pos] as the next word of the current block, so
 * the stream that follows is a valid MT19937 stream but not the one 2^128
 * draws ahead, which nuvmath_mt_jump(g, 128) gives. jumps = 0 does nothing;
 * each jump takes about a millisecond. */
NUVMATH_API void nuvmath_mt_jump_numpy(nuvmath_mt19937 *g, unsigned jumps);
/* g's state in numpy's convention, the "key" and "pos" of MT19937's and
 * RandomState's state: key[0..623] the 624 words of the block, pos the index
 * of the next word to draw, 624 - left (0 .. 624; 624 renews the block at the
 * next draw, as does a countdown above 624). key = g's words and pos as stored
 * after, say, nuvmath_mt_seed(g, s) is RandomState(s)'s state (pos 624). An
 * unseeded zero-filled g reports the state its draws follow, that of
 * nuvmath_mt_seed(g, 5489); g itself is not changed. key or pos may be NULL:
 * that part is not written. */
NUVMATH_API void nuvmath_mt_get_state(const nuvmath_mt19937 *g, uint32_t key[624], int *pos);
/* Puts the state (key, pos) of numpy's convention into g (see
 * nuvmath_mt_get_state), which is then seeded, and returns 0. Returns one of
 * the codes below and leaves g unchanged for a NULL key, a pos outside
 * 0 .. 624, or a degenerate key: all of key[1..623] and the top bit of key[0]
 * zero, a state whose next block and all after it are zero (numpy accepts it
 * and then draws zeros). */
NUVMATH_API int nuvmath_mt_set_state(nuvmath_mt19937 *g, const uint32_t key[624], int pos);
typedef enum nuvmath_mt_state_error {
    nuvmath_mt_state_ok = 0,
    nuvmath_mt_state_null_key = 1,
    nuvmath_mt_state_bad_position = 2,
    nuvmath_mt_state_degenerate = 3
} nuvmath_mt_state_error;

/* A uniform integer on 0 .. range - 1 with no bias: the word times range as a
 * 64-bit product, its high half the result, the few words whose low half falls
 * below 2^32 mod range rejected and replaced by the next (a chance below
 * range / 2^32 each). range 0 stands for 2^32 and gives the word itself. One
 * word per result as a rule; the stream position depends on the rejections. */
NUVMATH_API uint32_t nuvmath_mt_bounded(nuvmath_mt19937 *g, uint32_t range);

/* Bulk forms: out[0..n-1] receive what n calls of nuvmath_mt_real1,
 * nuvmath_mt_real3, nuvmath_mt_res53, nuvmath_mt_expondev, nuvmath_mt_gaussdev,
 * nuvmath_mt_normal or nuvmath_mt_bounded(g, range) would return, bit for bit,
 * and g is left where those calls would leave it. n = 0 writes and draws
 * nothing; so does a NULL out, whatever n says. */
NUVMATH_API void nuvmath_mt_fill_real1(nuvmath_mt19937 *g, double *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_real3(nuvmath_mt19937 *g, double *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_res53(nuvmath_mt19937 *g, double *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_expondev(nuvmath_mt19937 *g, double *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_gaussdev(nuvmath_mt19937 *g, double *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_normal(nuvmath_mt19937 *g, double *out, size_t n);
NUVMATH_API void nuvmath_mt_fill_bounded(nuvmath_mt19937 *g, uint32_t range, uint32_t *out, size_t n);

/* ==== Re-entrant integration: caller-held state, user-data integrands == */

/* An integrand with a user-data pointer: the routines below call f(x, data)
 * with the data pointer they were given, unchanged, and never read it (it
 * may be NULL).
 *
 * NULL: a NULL f, or a NULL estimate for the trapezoid forms, is refused:
 * the routine calls nothing, writes nothing but *status (-1, when status is
 * not NULL) and returns NaN. status may be NULL.
 *
 * What status 0 means: the rule's stopping test was met, that is two
 * successive estimates agreed to the tolerance; it says nothing of their
 * accuracy. An integrand whose first stages sample only its zeros agrees
 * with itself at once: for (x (x - 1/2) (x - 1))^2 on [0, 1] (exactly 1/840)
 * nuvmath_qsimp_data and nuvmath_romberg_data (and integrate_qsimp and
 * integrate_romberg) return 0 with status 0: their first stages sample it
 * only at its zeros 0, 1/2 and 1, and stop there. */
typedef double nuvmath_integrand(double x, void *data);

/* trapzd with the running estimate in *estimate instead of the library's: stage
 * n of the refined trapezoid rule for f(x, p1, p2) on [a, b], refining and
 * replacing *estimate (stage 1 sets it afresh). Called with n = 1, 2, 3, ... and
 * one estimate it returns trapzd's results bit for bit; n <= 0 acts as n = 2,
 * n > 32 returns NaN and sets *estimate to NaN. */
NUVMATH_API double nuvmath_trapzd_r(double (*f)(double, double, double), double p1, double p2, double a, double b, int n, double *estimate);
/* integrate_qsimp without process-wide state: the same result bit for bit, the
 * estimate held in the call. Prints nothing: *status (if status is not NULL) is
 * 0 when the relative tolerance 1e-7 was met, -1 when the 20th stage passed
 * without it (its estimate is returned). */
NUVMATH_API double nuvmath_qsimp_r(double (*f)(double, double, double), double p1, double p2, double a, double b, int *status);
/* nuvmath_trapzd_r and nuvmath_qsimp_r for an integrand f(x, data). */
NUVMATH_API double nuvmath_trapzd_data(nuvmath_integrand *f, void *data, double a, double b, int n, double *estimate);
NUVMATH_API double nuvmath_qsimp_data(nuvmath_integrand *f, void *data, double a, double b, int *status);
/* romberg_int for an integrand f(x, data): the Romberg integral over [a, a + h]
 * (h > 0, a width), at most maxsteps (clamped to 0..27) stages, absolute
 * tolerance eps; *status (if status is not NULL) 0 converged, -1 not. With
 * eps = 1e-8, maxsteps = 5 and h = b - a it is integrate_romberg. */
NUVMATH_API double nuvmath_romberg_data(nuvmath_integrand *f, void *data, double a, double h, double eps, int maxsteps, int *status);

/* ==== Error handler ==================================================== */

/* The classic library ends the process on a condition it cannot continue
 * from: exhausted memory, a zero pivot column, a matrix that is not positive
 * definite, an argument outside a routine's domain, a continued fraction
 * that does not converge. A host that must survive these (a service, an
 * interpreter) installs a handler. With one installed, each such condition
 * calls it instead of printing and exiting; when it returns, the routine
 * gives back every piece of scratch storage it took and returns at once,
 * prints nothing more, and leaves what its comment in nuvmath.h gives after
 * "handler:" (stated there once per routine): allocation routines return
 * NULL, routines with a value NaN (VerifyRotMat 0), the others leave their
 * outputs untouched, or all NaN where a partial result could pass for one.
 *
 * A routine whose scratch comes from an allocation routine (MatSymLnDet's
 * eigenvectors, the in-place products, the rotations, the inverses) reports
 * through that routine: the handler sees "MatAlloc" and MatAlloc's message,
 * then the outer routine returns as above. betai reports its fraction's
 * failure as "betacf". The working buffers of the product, LU and Cholesky
 * kernels are not scratch of this kind: without them the plain loops run,
 * with the same results, and nothing is reported. Warnings that print and
 * carry on (ludcmp's zero row, gammp, gammq, gcf, gser's iteration limit,
 * integrate_qsimp, InBeta) never reach the handler; they print as before
 * and leave a warning code (nuvmath_last_warning, below). GSL's
 * own errors still go to GSL's handler, which the library does not touch
 * unless a host turns routing on (nuvmath_route_gsl_errors, below).
 *
 * Without a handler (the default, and after nuvmath_set_error_handler(NULL))
 * the library behaves exactly as nuvmath.h describes, byte for byte: the
 * message on its stream and exit(1). */

/* The kinds of condition, as handed to a handler and returned by
 * nuvmath_last_error. out_of_memory: an allocation the C library refused
 * (errno as it left it), or a size product that overflows int (errno
 * ENOMEM). zero_pivot_column: gepp, mipp, lupp. not_positive_definite:
 * cholesky (a NaN diagonal sum included). domain: gser with x < 0, betai
 * with x outside [0, 1]. no_convergence: betacf after 200 iterations.
 * gsl: a GSL error inside one of the library's GSL calls, only when a host
 * has turned routing on (nuvmath_route_gsl_errors, below). */
typedef enum nuvmath_error_code {
    nuvmath_error_none = 0,
    nuvmath_error_out_of_memory = 1,
    nuvmath_error_zero_pivot_column = 2,
    nuvmath_error_not_positive_definite = 3,
    nuvmath_error_domain = 4,
    nuvmath_error_no_convergence = 5,
    nuvmath_error_gsl = 6
} nuvmath_error_code;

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

/* ==== GSL errors that return (opt-in) ================================= */

/* GSL reports an error (a decomposition that does not converge, a matrix
 * that is not positive definite, a pole of the log-gamma function, a
 * workspace it cannot allocate) to one process-wide handler, whose default
 * prints and aborts. The library never installs or changes it unless a host
 * calls nuvmath_route_gsl_errors(1); then:
 *
 * - A GSL error raised inside one of the library's own GSL calls, on any
 *   thread, reports through the library's error handler (code
 *   nuvmath_error_gsl, message "\n ERROR: GSL error <gsl_errno> in
 *   <routine>(): <GSL's reason>\n", the routine being the one that called
 *   GSL) and the routine returns: svdGSLDest sets a, s and v to all NaN;
 *   EigenvalsGSL and EigenvalsGSLDest set eval, EigenGSL and EigenGSLDest
 *   eval and evec to all NaN; CalcGSLSVD3 sets u, s and vt to all NaN;
 *   svdGSLJacobiDest and CholeskyGSLDest return GSL's error number, their
 *   matrices as GSL left them; MultivarLnGamma returns NaN. The routines
 *   built on them return as after their other handled errors, without a
 *   second report: PseudoinvSymGSL leaves ainv untouched; InvSymEigenOp
 *   returns NaN with ainv untouched (eval and evec NaN); MatSymLnDet returns
 *   NaN; ClosestRotMatIp leaves A all NaN and prints only its first matrix.
 *   Without a library handler the message goes to standard error and the
 *   process ends with exit(1), as for the other fatal conditions.
 * - A GSL error raised anywhere else (the host's own GSL calls, on any
 *   thread) goes to the handler that was installed when routing was turned
 *   on, unchanged: the host's own, gsl_set_error_handler_off's, or GSL's
 *   default (its report, then abort) when there was none.
 *
 * It works by one forwarding handler, installed with gsl_set_error_handler
 * when routing is turned on, which keeps the handler it replaced and tells
 * the two kinds of error apart by a per-thread mark that the library sets
 * around its GSL calls (not around a call of the host's code: a GSL error in
 * a GSL call made by the library's error handler or an output sink is the
 * host's). A host that calls gsl_set_error_handler after
 * turning routing on replaces the forwarder: from then on its new handler
 * sees every GSL error, the library's included (the library routine then
 * carries on with GSL's status, as it does without routing), until
 * nuvmath_route_gsl_errors(1) is called again, which installs the forwarder
 * over the new handler and forwards to that one. nuvmath_route_gsl_errors(0)
 * turns routing off and puts back the handler the forwarder replaced (or
 * leaves in place a handler the host has set since). GSL's handler variable
 * is not atomic: like gsl_set_error_handler, call this function while no
 * other thread calls GSL or sets its handler (before the threads start). */

/* Turns the routing on (on != 0) or off (on = 0); returns 1 if it was on
 * before the call, 0 if not. */
NUVMATH_API int nuvmath_route_gsl_errors(int on);

/* ==== Output sink: the library's console output, owned by the host ===== */

/* Without a sink (the default) the library writes to the process's C
 * standard output and standard error exactly as nuvmath.h describes: the
 * same stdio calls, so buffering and interleaving with the host's own
 * output are unchanged. With a sink installed, every byte the library would
 * write to either stream goes to the sink instead: the print routines,
 * VerifyRotMat's and ClosestRotMatIp's diagnostics, the warnings that carry
 * on, and the classic fatal messages when no error handler is installed
 * (perror's line included, formatted by the library as perror would write
 * it, the process still ending with exit(1) afterwards). Nothing is then
 * written to stdio, and the print routines' fflush(NULL) is not made.
 *
 * Pieces: the sink receives one piece for each stdio call the library
 * would make (a putchar is a piece of one byte, a puts one piece of its
 * text and the newline, a printf one piece of what it formats), in the same
 * order; numbers are formatted by the C library's printf conversions, so
 * the bytes are those the stream would have received. A piece longer than
 * 2048 bytes (no format of the library can produce one) comes as several
 * consecutive pieces of at most 2048 bytes. The library allocates nothing
 * for this: each piece is formatted on the stack. */

/* The streams a piece was meant for: the values of their file descriptors. */
typedef enum nuvmath_stream {
    nuvmath_stream_stdout = 1,
    nuvmath_stream_stderr = 2
} nuvmath_stream;

/* An output sink. stream: nuvmath_stream_stdout or nuvmath_stream_stderr.
 * text: length bytes (length >= 1), followed by a NUL that is not part of
 * the piece (the library writes no NUL byte itself, so text is also the
 * piece as a C string). data: the pointer given to nuvmath_set_output,
 * unchanged. text is valid only during the call. The sink runs on the
 * thread that called the routine, possibly on several threads at once; it
 * may call nuvmath_set_output, but it must not leave by longjmp or a
 * foreign exception, and a library routine it calls prints through the
 * sink again. */
typedef void nuvmath_output_fn(int stream, const char *text, size_t length, void *data);

/* Installs fn with its data for the whole process; NULL (data is then
 * ignored) restores the standard streams. The pair is swapped atomically,
 * safe from any thread: a routine reads it once when it starts printing and
 * sends all its pieces to that sink, so the previous sink (and its data)
 * may still receive pieces from calls that began before the swap; keep it
 * valid until those have returned. */
NUVMATH_API void nuvmath_set_output(nuvmath_output_fn *fn, void *data);
/* The installed sink (NULL when none) and, if data is not NULL, its data in
 * *data, read as one pair. */
NUVMATH_API nuvmath_output_fn *nuvmath_get_output(void **data);

/* ==== Warning codes ==================================================== */

/* The warnings that print and carry on also leave a code as the calling
 * thread's last warning, errno-like: it is set (before the message is
 * printed, so a sink can read it) whether or not a sink or an error handler
 * is installed, and kept until nuvmath_clear_warning; a call that warns
 * of nothing does not reset it. Clear, call, then check. */
typedef enum nuvmath_warning_code {
    nuvmath_warning_none = 0,
    /* ludcmp (and matinv through it) met a row of zeros: "ERROR: Singular
     * Matrix in Routine ludcmp()" and the row; the factorisation went on
     * with an infinite scale for that row. */
    nuvmath_warning_zero_row = 1,
    /* gammp or gammq with x < 0 or a < 0 (ERROR12, ERROR13); 0 returned. */
    nuvmath_warning_invalid_argument = 2,
    /* gser's series did not settle within its iterations (ERROR16); its last
     * partial sum was returned. */
    nuvmath_warning_series_limit = 3,
    /* gcf's continued fraction did not settle (ERROR14); its last convergent
     * was returned. */
    nuvmath_warning_fraction_limit = 4,
    /* InBeta reached its iteration limit (WARNING989); its last convergent
     * was used. */
    nuvmath_warning_inbeta_limit = 5,
    /* integrate_qsimp passed its 20th stage without meeting its tolerance
     * (ERROR303); the last estimate was returned. */
    nuvmath_warning_qsimp_limit = 6
} nuvmath_warning_code;

/* The code of this thread's last warning; nuvmath_warning_none when there
 * was none since the thread began or since nuvmath_clear_warning. */
NUVMATH_API int nuvmath_last_warning(void);
/* Sets this thread's last warning to nuvmath_warning_none. */
NUVMATH_API void nuvmath_clear_warning(void);

/* ==== Accurate incomplete gamma and beta ratios ======================== */

/* Forms of the incomplete gamma functions that are accurate to about 1e-14
 * relative over the whole range of their arguments (a up to 1e300), beside
 * the classic gammp, gammq and InGamma, which keep their methods and
 * results. Each tail is computed directly: the smaller of P and Q never comes
 * from 1 minus the larger. They test their arguments and never print: a
 * value outside the domain (a <= 0 or NaN, x < 0, a probability outside
 * [0, 1]) gives NaN; x = +inf is allowed. docs/accuracy.md has the measured
 * errors. Every distribution of this section follows one scheme:
 * nuvmath_<name>_pdf (continuous) or _pmf (discrete), _cdf (P(X <= x)), _sf
 * (P(X > x), accurate where the cdf rounds to 1), _idf (inverse of the cdf)
 * and _isf (inverse of the sf), with the classic parameter order. */

/* Regularised lower incomplete gamma function P(a, x), a > 0, x >= 0. */
NUVMATH_API double nuvmath_gamma_p(double a, double x);
/* Regularised upper incomplete gamma function Q(a, x) = 1 - P(a, x). */
NUVMATH_API double nuvmath_gamma_q(double a, double x);
/* x >= 0 with P(a, x) = p, p in [0, 1] (0 gives 0, 1 gives +inf). */
NUVMATH_API double nuvmath_gamma_p_inv(double a, double p);
/* x >= 0 with Q(a, x) = q, q in [0, 1] (1 gives 0, 0 gives +inf). */
NUVMATH_API double nuvmath_gamma_q_inv(double a, double q);
/* Regularised incomplete beta function I_x(a, b), a, b > 0, x in [0, 1]. */
NUVMATH_API double nuvmath_beta_i(double a, double b, double x);
/* Its complement 1 - I_x(a, b) = I_(1-x)(b, a), computed directly. */
NUVMATH_API double nuvmath_beta_ic(double a, double b, double x);
/* x in [0, 1] with I_x(a, b) = p, p in [0, 1]. */
NUVMATH_API double nuvmath_beta_i_inv(double a, double b, double p);
/* x in [0, 1] with 1 - I_x(a, b) = q, q in [0, 1]. */
NUVMATH_API double nuvmath_beta_ic_inv(double a, double b, double q);

/* ==== Accurate distributions =========================================== */

/* The discrete distributions take their variate x as a double (so that a
 * Poisson mean of 1e300 has its quantiles) and read it as floor(x) in the cdf
 * and sf; a pmf is 0 at a non-integer x. Their inverses return the smallest
 * integer k (as a double) with cdf(k) >= u (idf) or sf(k) <= q (isf),
 * decided on the smaller tail: above 1/2 an idf asks sf(k) <= 1 - u and an
 * isf cdf(k) >= 1 - q (1 - u is exact there, and the small tail keeps its
 * relative accuracy where the large one rounds to 1). The Bernoulli and
 * equilikely inverses are exact. Elsewhere a tail within its own rounding of
 * the probability counts as reaching it (2^-46 = 1.4e-14 relative for the
 * Poisson, binomial and Pascal; 2^-50 for the geometric), so that a tie
 * (u = 1/2 at a symmetric binomial, u equal to a tail the library returned)
 * gives the k at which the tail meets it: the answer is exact unless u lies
 * that close to a boundary. Beyond 2^53 the answer is the smallest double at
 * which the test holds (equilikely: the nearest double to the integer).
 * u = 1 (q = 0) gives the top of the support, +inf when it has none. The
 * continuous inverses are within a few units of 1e-16 relative of
 * the root of the accurate cdf or sf. Degrees of freedom are doubles; counts
 * (Erlang stages) are long. */

/* Bernoulli: 1 with probability p in [0, 1], else 0. */
NUVMATH_API double nuvmath_bernoulli_pmf(double p, double x);
NUVMATH_API double nuvmath_bernoulli_cdf(double p, double x);
NUVMATH_API double nuvmath_bernoulli_sf(double p, double x);
NUVMATH_API double nuvmath_bernoulli_idf(double p, double u);
NUVMATH_API double nuvmath_bernoulli_isf(double p, double q);
/* Equilikely on the integers a ... b (a <= b). */
NUVMATH_API double nuvmath_equilikely_pmf(long a, long b, double x);
NUVMATH_API double nuvmath_equilikely_cdf(long a, long b, double x);
NUVMATH_API double nuvmath_equilikely_sf(long a, long b, double x);
NUVMATH_API double nuvmath_equilikely_idf(long a, long b, double u);
NUVMATH_API double nuvmath_equilikely_isf(long a, long b, double q);
/* Binomial: successes in n >= 0 trials of probability p in [0, 1]. */
NUVMATH_API double nuvmath_binomial_pmf(long n, double p, double x);
NUVMATH_API double nuvmath_binomial_cdf(long n, double p, double x);
NUVMATH_API double nuvmath_binomial_sf(long n, double p, double x);
NUVMATH_API double nuvmath_binomial_idf(long n, double p, double u);
NUVMATH_API double nuvmath_binomial_isf(long n, double p, double q);
/* Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1). */
NUVMATH_API double nuvmath_geometric_pmf(double p, double x);
NUVMATH_API double nuvmath_geometric_cdf(double p, double x);
NUVMATH_API double nuvmath_geometric_sf(double p, double x);
NUVMATH_API double nuvmath_geometric_idf(double p, double u);
NUVMATH_API double nuvmath_geometric_isf(double p, double q);
/* Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1). */
NUVMATH_API double nuvmath_pascal_pmf(long n, double p, double x);
NUVMATH_API double nuvmath_pascal_cdf(long n, double p, double x);
NUVMATH_API double nuvmath_pascal_sf(long n, double p, double x);
NUVMATH_API double nuvmath_pascal_idf(long n, double p, double u);
NUVMATH_API double nuvmath_pascal_isf(long n, double p, double q);
/* Poisson with mean m > 0. */
NUVMATH_API double nuvmath_poisson_pmf(double m, double x);
NUVMATH_API double nuvmath_poisson_cdf(double m, double x);
NUVMATH_API double nuvmath_poisson_sf(double m, double x);
NUVMATH_API double nuvmath_poisson_idf(double m, double u);
NUVMATH_API double nuvmath_poisson_isf(double m, double q);
/* Uniform on [a, b], a < b. */
NUVMATH_API double nuvmath_uniform_pdf(double a, double b, double x);
NUVMATH_API double nuvmath_uniform_cdf(double a, double b, double x);
NUVMATH_API double nuvmath_uniform_sf(double a, double b, double x);
NUVMATH_API double nuvmath_uniform_idf(double a, double b, double u);
NUVMATH_API double nuvmath_uniform_isf(double a, double b, double q);
/* Exponential with mean m > 0. */
NUVMATH_API double nuvmath_exponential_pdf(double m, double x);
NUVMATH_API double nuvmath_exponential_cdf(double m, double x);
NUVMATH_API double nuvmath_exponential_sf(double m, double x);
NUVMATH_API double nuvmath_exponential_idf(double m, double u);
NUVMATH_API double nuvmath_exponential_isf(double m, double q);
/* Erlang: the sum of n >= 1 exponentials of mean b > 0. */
NUVMATH_API double nuvmath_erlang_pdf(long n, double b, double x);
NUVMATH_API double nuvmath_erlang_cdf(long n, double b, double x);
NUVMATH_API double nuvmath_erlang_sf(long n, double b, double x);
NUVMATH_API double nuvmath_erlang_idf(long n, double b, double u);
NUVMATH_API double nuvmath_erlang_isf(long n, double b, double q);
/* Chi-square with n > 0 degrees of freedom (not necessarily an integer). */
NUVMATH_API double nuvmath_chisquare_pdf(double n, double x);
NUVMATH_API double nuvmath_chisquare_cdf(double n, double x);
NUVMATH_API double nuvmath_chisquare_sf(double n, double x);
NUVMATH_API double nuvmath_chisquare_idf(double n, double u);
NUVMATH_API double nuvmath_chisquare_isf(double n, double q);
/* Normal with mean m and standard deviation s > 0. */
NUVMATH_API double nuvmath_normal_pdf(double m, double s, double x);
NUVMATH_API double nuvmath_normal_cdf(double m, double s, double x);
NUVMATH_API double nuvmath_normal_sf(double m, double s, double x);
NUVMATH_API double nuvmath_normal_idf(double m, double s, double u);
NUVMATH_API double nuvmath_normal_isf(double m, double s, double q);
/* Lognormal: ln X normal with mean a and standard deviation b > 0. */
NUVMATH_API double nuvmath_lognormal_pdf(double a, double b, double x);
NUVMATH_API double nuvmath_lognormal_cdf(double a, double b, double x);
NUVMATH_API double nuvmath_lognormal_sf(double a, double b, double x);
NUVMATH_API double nuvmath_lognormal_idf(double a, double b, double u);
NUVMATH_API double nuvmath_lognormal_isf(double a, double b, double q);
/* Student's t with n > 0 degrees of freedom (not necessarily an integer). */
NUVMATH_API double nuvmath_student_pdf(double n, double x);
NUVMATH_API double nuvmath_student_cdf(double n, double x);
NUVMATH_API double nuvmath_student_sf(double n, double x);
NUVMATH_API double nuvmath_student_idf(double n, double u);
NUVMATH_API double nuvmath_student_isf(double n, double q);

#ifdef __cplusplus
}
#endif

#endif /* NUVMATH_EXT_H */
