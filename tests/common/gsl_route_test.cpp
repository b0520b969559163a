// GSL errors routed to the library (nuvmath_route_gsl_errors): a GSL error
// inside one of the library's routines reaches the library's error handler
// and the routine returns; one raised by the host's own GSL calls reaches the
// handler the host had, unchanged. GSL's handler is process-wide, so every
// case runs in a child of its own.
#include "nuvmath_ext.h"

#include "capture.h"
#include "gsl_failure.h"
#include "matrix.h"

#include <gtest/gtest.h>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_sf_gamma.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

namespace {

using nmtest::Matrix;
using nmtest::RunChild;

const char kSvdReason[] = "SVD decomposition failed to converge";

// What the host's and the library's handlers saw, written out by the child.
int g_host_calls, g_host_errno, g_lib_calls, g_lib_code;
std::string g_lib_routine, g_lib_message;

void HostHandler(const char *reason, const char *, int, int gsl_errno)
{
    g_host_calls++;
    g_host_errno = gsl_errno;
    (void)reason;
}

void OtherHostHandler(const char *, const char *, int, int) { g_host_calls += 100; }

void LibHandler(const char *routine, const char *message, int code)
{
    g_lib_calls++;
    g_lib_code = code;
    g_lib_routine = routine;
    g_lib_message = message;
}

// The host's own call of GSL's SVD on the matrix: the status it returns.
int HostSvd()
{
    Matrix a = nmtest::SvdNonConvergent(), v(8, 8);
    double s[8], w[8];
    gsl_matrix_view am = gsl_matrix_view_array(a.p()[0], 8, 8), vm = gsl_matrix_view_array(v.p()[0], 8, 8);
    gsl_vector_view sv = gsl_vector_view_array(s, 8), wv = gsl_vector_view_array(w, 8);
    return gsl_linalg_SV_decomp(&am.matrix, &vm.matrix, &sv.vector, &wv.vector);
}

// The library's svdGSLDest on the matrix; true when all outputs are NaN.
bool LibSvdAllNan()
{
    Matrix a = nmtest::SvdNonConvergent(), v(8, 8);
    double s[8];
    svdGSLDest(a.p(), 8, s, v.p());
    bool nan = true;
    for (int i = 0; i < 8; i++) {
        nan = nan && isnan(s[i]);
        for (int j = 0; j < 8; j++)
            nan = nan && isnan(a[i][j]) && isnan(v[i][j]);
    }
    return nan;
}

// The child reports through its exit status: 0 when every check held, else
// the number of the first that failed.
#define CHECK_OR_EXIT(n, cond) \
    do {                       \
        if (!(cond))           \
            _exit(n);          \
    } while (0)

}  // namespace

// Without routing the library leaves GSL's handler alone: GSL's default
// aborts on the matrix, from the library's call as from the host's own.
TEST(GslRouting, OffByDefaultTheDefaultHandlerAborts)
{
    nmtest::ChildResult lib = RunChild([] { LibSvdAllNan(); });
    EXPECT_FALSE(lib.exited);
    EXPECT_EQ(lib.signal, SIGABRT);
    EXPECT_NE(lib.err.find(kSvdReason), std::string::npos) << lib.err;
    nmtest::ChildResult host = RunChild([] { HostSvd(); });
    EXPECT_EQ(host.signal, SIGABRT);
    EXPECT_EQ(host.err, lib.err);

    // The library's calls, routing never turned on: the host's handler stays.
    nmtest::ChildResult r = RunChild([] {
        gsl_set_error_handler(HostHandler);
        LibSvdAllNan();
        CHECK_OR_EXIT(2, g_host_calls == 1 && g_host_errno == GSL_EMAXITER);
        CHECK_OR_EXIT(3, nuvmath_route_gsl_errors(0) == 0);
        CHECK_OR_EXIT(4, gsl_set_error_handler(nullptr) == HostHandler);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
}

TEST(GslRouting, LibraryErrorsReachTheLibraryHandlerHostErrorsTheHosts)
{
    nmtest::ChildResult r = RunChild([] {
        gsl_set_error_handler(HostHandler);
        nuvmath_set_error_handler(LibHandler);
        CHECK_OR_EXIT(2, nuvmath_route_gsl_errors(1) == 0);
        CHECK_OR_EXIT(3, nuvmath_route_gsl_errors(1) == 1);  // twice: chained once
        nuvmath_clear_error();
        CHECK_OR_EXIT(4, LibSvdAllNan());
        CHECK_OR_EXIT(5, g_lib_calls == 1 && g_lib_code == nuvmath_error_gsl && g_host_calls == 0);
        CHECK_OR_EXIT(6, g_lib_routine == "svdGSLDest");
        CHECK_OR_EXIT(7, g_lib_message == std::string("\n ERROR: GSL error 11 in svdGSLDest(): ") + kSvdReason + "\n");
        CHECK_OR_EXIT(8, nuvmath_last_error() == nuvmath_error_gsl);

        // The host's own call: its handler, GSL's error number, GSL's status.
        CHECK_OR_EXIT(9, HostSvd() == GSL_EMAXITER);
        CHECK_OR_EXIT(10, g_host_calls == 1 && g_host_errno == GSL_EMAXITER && g_lib_calls == 1);

        // Routines built on the SVD return as after a handled error, and the
        // error is reported once, by the routine that met it.
        Matrix a = nmtest::SvdNonConvergent(), ainv(8, 8, 7.0);
        PseudoinvSymGSL(a.p(), ainv.p(), 8, 1e-12);
        CHECK_OR_EXIT(11, g_lib_calls == 2 && g_lib_routine == "svdGSLDest" && ainv[3][4] == 7.0);

        // Other GSL calls of the library: Cholesky returns GSL's status, the
        // log-gamma NaN.
        Matrix c(2, 2, {1, 2, 2, 1});
        CHECK_OR_EXIT(12, CholeskyGSLDest(c.p(), 2) == GSL_EDOM && g_lib_calls == 3);
        CHECK_OR_EXIT(13, g_lib_routine == "CholeskyGSLDest" && g_lib_code == nuvmath_error_gsl);
        CHECK_OR_EXIT(14, isnan(MultivarLnGamma(2, -1.0)) && g_lib_calls == 4);
        CHECK_OR_EXIT(15, g_lib_routine == "MultivarLnGamma");
        // ... which the host reaches with GSL's own error on its own calls.
        gsl_sf_result res;
        CHECK_OR_EXIT(16, gsl_sf_lngamma_e(-1.0, &res) == GSL_EDOM && g_host_calls == 2);

        // Off again: GSL's handler is the host's once more, the library's
        // errors go there.
        CHECK_OR_EXIT(17, nuvmath_route_gsl_errors(0) == 1);
        LibSvdAllNan();
        CHECK_OR_EXIT(18, g_host_calls == 3 && g_lib_calls == 4);
        CHECK_OR_EXIT(19, gsl_set_error_handler(nullptr) == HostHandler);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Routing on, the host with GSL's default handler: its own call still
// aborts with GSL's own report, byte for byte.
TEST(GslRouting, HostCallsStillReachGslsDefaultHandler)
{
    nmtest::ChildResult plain = RunChild([] { HostSvd(); });
    nmtest::ChildResult routed = RunChild([] {
        nuvmath_set_error_handler(LibHandler);
        nuvmath_route_gsl_errors(1);
        CHECK_OR_EXIT(2, LibSvdAllNan() && g_lib_calls == 1);
        fputs("library call returned\n", stdout);
        fflush(stdout);
        HostSvd();
    });
    EXPECT_EQ(plain.signal, SIGABRT);
    EXPECT_EQ(routed.signal, SIGABRT);
    EXPECT_EQ(routed.err, plain.err);
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(routed.out, "library call returned\n");
}

// Routing on and no library handler: the classic fatal path, the message on
// standard error and exit(1).
TEST(GslRouting, WithoutALibraryHandlerTheMessageAndExit)
{
    nmtest::ChildResult r = RunChild([] {
        nuvmath_route_gsl_errors(1);
        LibSvdAllNan();
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("\n ERROR: GSL error 11 in svdGSLDest(): ") + kSvdReason + "\n");
    EXPECT_EQ(r.out, "");
}

// A handler the host sets after turning routing on replaces the forwarder:
// it then sees the library's errors too, until routing is turned on again,
// which chains onto it.
TEST(GslRouting, AHostHandlerSetLaterWinsUntilRoutingIsTurnedOnAgain)
{
    nmtest::ChildResult r = RunChild([] {
        gsl_set_error_handler(HostHandler);
        nuvmath_set_error_handler(LibHandler);
        nuvmath_route_gsl_errors(1);
        gsl_set_error_handler(OtherHostHandler);
        LibSvdAllNan();  // not all NaN now: GSL's partial result, as for any host handler
        CHECK_OR_EXIT(2, g_host_calls == 100 && g_lib_calls == 0);
        nuvmath_route_gsl_errors(1);
        CHECK_OR_EXIT(3, LibSvdAllNan() && g_lib_calls == 1 && g_host_calls == 100);
        HostSvd();
        CHECK_OR_EXIT(4, g_host_calls == 200);
        // Off: the host's latest handler is restored.
        nuvmath_route_gsl_errors(0);
        CHECK_OR_EXIT(5, gsl_set_error_handler(nullptr) == OtherHostHandler);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
}

// The library's handler is the host's code: a GSL error in a GSL call it
// makes is the host's, even while the library routine is still on the stack.
TEST(GslRouting, GslCallsOfTheLibraryHandlerAreTheHosts)
{
    nmtest::ChildResult r = RunChild([] {
        gsl_set_error_handler(HostHandler);
        nuvmath_set_error_handler([](const char *routine, const char *message, int code) {
            LibHandler(routine, message, code);
            gsl_sf_result res;
            gsl_sf_lngamma_e(-1.0, &res);  // the host's own: to HostHandler
        });
        nuvmath_route_gsl_errors(1);
        Matrix a = nmtest::SvdNonConvergent(), ainv(8, 8);
        PseudoinvSymGSL(a.p(), ainv.p(), 8, 1e-12);  // two scopes open
        CHECK_OR_EXIT(2, g_lib_calls == 1 && g_host_calls == 1 && g_host_errno == GSL_EDOM);
        CHECK_OR_EXIT(3, isnan(MultivarLnGamma(1, -2.0)) && g_lib_calls == 2 && g_host_calls == 2);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
}
