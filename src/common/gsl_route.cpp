// The GSL error forwarder and the scopes of the library's GSL calls.
//
// Process-wide: whether routing is on, whether the forwarder is installed,
// and the handler it replaced, each read and written atomically. GSL's own
// handler variable is not atomic: nuvmath_route_gsl_errors must not run
// while another thread calls gsl_set_error_handler or raises a GSL error,
// the rule GSL sets for gsl_set_error_handler itself.
//
// Per thread (initial-exec TLS, as for the last error, so that the shared
// object still needs libc alone): the depth of open scopes, the error kept
// for them, and a count of the errors reported, by which an outer scope
// sees that a routine it called has reported one.
#include "common/gsl_route.h"
#include "common/fail.h"

#include <gsl/gsl_errno.h>

#include <string.h>

namespace {

int g_routing = 0;
int g_installed = 0;
gsl_error_handler_t *g_previous = nullptr;

// The longest GSL reason kept; a longer one is cut (for the message only).
constexpr int kReasonMax = 96;

struct Kept {
    int depth;
    int gsl_errno;  // 0: nothing kept
    unsigned reported;
    char reason[kReasonMax];
};

__attribute__((tls_model("initial-exec"))) thread_local Kept t_kept = {};

void forward(const char *reason, const char *file, int line, int gsl_errno)
{
    if (t_kept.depth > 0 && __atomic_load_n(&g_routing, __ATOMIC_ACQUIRE)) {
        // The first error of the scope is the one reported; GSL returns its
        // status to the library, which stops at the next failed().
        if (t_kept.gsl_errno == 0) {
            t_kept.gsl_errno = gsl_errno == 0 ? GSL_FAILURE : gsl_errno;
            strncpy(t_kept.reason, reason != nullptr ? reason : "", kReasonMax - 1);
            t_kept.reason[kReasonMax - 1] = '\0';
        }
        return;
    }
    gsl_error_handler_t *previous = __atomic_load_n(&g_previous, __ATOMIC_ACQUIRE);
    if (previous != nullptr) {
        previous(reason, file, line, gsl_errno);
        return;
    }
    // The host had GSL's default handler: GSL's own report and abort.
    gsl_set_error_handler(nullptr);
    gsl_error(reason, file, line, gsl_errno);
}

}  // namespace

namespace nuvmath {

GslScope::GslScope() : reported_at_open_(t_kept.reported)
{
    if (t_kept.depth++ == 0)
        t_kept.gsl_errno = 0;
}

GslScope::~GslScope()
{
    if (--t_kept.depth == 0)
        t_kept.gsl_errno = 0;
}

bool GslScope::failed(const char *routine)
{
    if (t_kept.gsl_errno != 0) {
        int e = t_kept.gsl_errno;
        t_kept.gsl_errno = 0;
        t_kept.reported++;
        // The handler is the host's code: its own GSL calls are the host's,
        // so the thread is outside every scope while it runs.
        int depth = t_kept.depth;
        t_kept.depth = 0;
        fatal_stderr(routine, nuvmath_error_gsl, "\n ERROR: GSL error %d in %s(): %s\n", e, routine, t_kept.reason);
        t_kept.depth = depth;
        return true;
    }
    return t_kept.reported != reported_at_open_;
}

}  // namespace nuvmath

extern "C" {

int nuvmath_route_gsl_errors(int on)
{
    int was = __atomic_load_n(&g_routing, __ATOMIC_ACQUIRE);
    if (on) {
        gsl_error_handler_t *replaced = gsl_set_error_handler(forward);
        if (replaced != forward)
            __atomic_store_n(&g_previous, replaced, __ATOMIC_RELEASE);
        __atomic_store_n(&g_installed, 1, __ATOMIC_RELEASE);
        __atomic_store_n(&g_routing, 1, __ATOMIC_RELEASE);
        return was;
    }
    __atomic_store_n(&g_routing, 0, __ATOMIC_RELEASE);
    if (__atomic_load_n(&g_installed, __ATOMIC_ACQUIRE)) {
        gsl_error_handler_t *current = gsl_set_error_handler(__atomic_load_n(&g_previous, __ATOMIC_ACQUIRE));
        if (current != forward)  // the host has set its own since: it stays
            gsl_set_error_handler(current);
        __atomic_store_n(&g_previous, nullptr, __ATOMIC_RELEASE);
        __atomic_store_n(&g_installed, 0, __ATOMIC_RELEASE);
    }
    return was;
}

}  // extern "C"
