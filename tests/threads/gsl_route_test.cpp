// GSL errors routed to the library, on several threads at once: each
// library call that meets a GSL error reaches the library's handler on its
// own thread and leaves that thread's code, while the host's own GSL calls on
// the same threads reach the host's handler. A ThreadSanitizer build must
// report nothing (GSL itself is not instrumented).
#include "nuvmath_ext.h"

#include "gsl_failure.h"
#include "matrix.h"

#include <gtest/gtest.h>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <math.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 40;

std::atomic<int> g_host{0}, g_lib{0}, g_bad{0};

void HostHandler(const char *, const char *, int, int gsl_errno)
{
    if (gsl_errno == GSL_EMAXITER)
        g_host++;
    else
        g_bad++;
}

void LibHandler(const char *routine, const char *, int code)
{
    if (code == nuvmath_error_gsl && routine[0] == 's')  // svdGSLDest
        g_lib++;
    else
        g_bad++;
}

bool Round()
{
    nmtest::Matrix a = nmtest::SvdNonConvergent(), v(8, 8);
    double s[8];
    nuvmath_clear_error();
    svdGSLDest(a.p(), 8, s, v.p());
    bool ok = isnan(s[0]) && nuvmath_last_error() == nuvmath_error_gsl;
    nuvmath_clear_error();

    nmtest::Matrix b = nmtest::SvdNonConvergent();
    double w[8];
    gsl_matrix_view bm = gsl_matrix_view_array(b.p()[0], 8, 8), vm = gsl_matrix_view_array(v.p()[0], 8, 8);
    gsl_vector_view sv = gsl_vector_view_array(s, 8), wv = gsl_vector_view_array(w, 8);
    ok = ok && gsl_linalg_SV_decomp(&bm.matrix, &vm.matrix, &sv.vector, &wv.vector) == GSL_EMAXITER;
    return ok && nuvmath_last_error() == nuvmath_error_none;
}

}  // namespace

TEST(GslRoutingThreads, EachSideReachesItsOwnHandler)
{
    gsl_error_handler_t *before = gsl_set_error_handler(HostHandler);
    nuvmath_error_handler *lib_before = nuvmath_set_error_handler(LibHandler);
    nuvmath_route_gsl_errors(1);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&wrong] {
            for (int r = 0; r < kRounds; r++)
                if (!Round())
                    wrong++;
        });
    for (auto &th : threads)
        th.join();
    nuvmath_route_gsl_errors(0);
    EXPECT_EQ(gsl_set_error_handler(before), HostHandler);
    nuvmath_set_error_handler(lib_before);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_bad.load(), 0);
    EXPECT_EQ(g_lib.load(), kThreads * kRounds);
    EXPECT_EQ(g_host.load(), kThreads * kRounds);
}
