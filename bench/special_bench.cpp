// Special functions and distribution functions against GSL's equivalents, in
// ns per call: each iteration evaluates a fixed table of 64 arguments spread
// over the domain (the size column), so branches and iteration counts vary
// as they do in use.
#include "bench_support.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_bessel.h>
#include <gsl/gsl_sf_gamma.h>

namespace {

// PAIR turns two expressions in i into a pair of benchmark functions and registers them as the
// ":ours" and ":peer" rows of one name. Both run through per_call, which evaluates its expression
// at each index of one shared table, filled during static initialisation, so the two sides see
// identical arguments.
constexpr int kArgs = 64;

struct Args {
    double a[kArgs], b[kArgs], x[kArgs], u[kArgs];
    long n[kArgs];
    Args()
    {
        std::mt19937_64 g(8);
        std::uniform_real_distribution<double> pos(0.5, 20.0), unit(0.01, 0.99), z(-4.0, 4.0);
        for (int i = 0; i < kArgs; i++) {
            a[i] = pos(g);
            b[i] = pos(g);
            x[i] = pos(g);
            // Kept off 0 and 1, where the normal and Student quantiles are infinite.
            u[i] = unit(g);
            // The cast truncates, so a draw of 0.7 gives 1 and 19.6 gives 20; degrees of freedom
            // are never zero.
            n[i] = 1 + (long)(pos(g));
        }
    }
};
const Args args;

template <class F>
void per_call(benchmark::State &state, F f)
{
    // GSL's default handler aborts the program on an error, which would end the whole run.
    gsl_set_error_handler_off();
    for (auto _ : state)
        for (int i = 0; i < kArgs; i++)
            benchmark::DoNotOptimize(f(i));
    // The inverted rate is in seconds per call: 640 ns an iteration over 64 calls gives 1e-8.
    state.counters["ns/call"] = benchmark::Counter(kArgs, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

// The lambdas capture nothing, so an expression may use only i and names at namespace scope.
#define PAIR(name, ours_expr, peer_expr)                                                       \
    void name##_ours(benchmark::State &s) { per_call(s, [](int i) { return ours_expr; }); } \
    void name##_peer(benchmark::State &s) { per_call(s, [](int i) { return peer_expr; }); } \
    BENCHMARK(name##_ours)->Name(#name ":ours")->Arg(kArgs);                                          \
    BENCHMARK(name##_peer)->Name(#name ":peer")->Arg(kArgs)

const Args &A = args;
PAIR(gammp, gammp(A.a[i], A.x[i]), gsl_sf_gamma_inc_P(A.a[i], A.x[i]));
PAIR(gammq, gammq(A.a[i], A.x[i]), gsl_sf_gamma_inc_Q(A.a[i], A.x[i]));
PAIR(betai, betai(A.a[i], A.b[i], A.u[i]), gsl_sf_beta_inc(A.a[i], A.b[i], A.u[i]));
PAIR(InGamma, InGamma(A.a[i], A.x[i]), gsl_sf_gamma_inc_P(A.a[i], A.x[i]));
PAIR(InBeta, InBeta(A.a[i], A.b[i], A.u[i]), gsl_sf_beta_inc(A.a[i], A.b[i], A.u[i]));
PAIR(bessi0, bessi0(A.x[i]), gsl_sf_bessel_I0(A.x[i]));
// GSL's Gaussian has mean zero, so the mean 1 is taken off the argument: x - 10 - 1.
PAIR(cdfNormal, cdfNormal(1.0, 2.0, A.x[i] - 10.0), gsl_cdf_gaussian_P(A.x[i] - 11.0, 2.0));
PAIR(idfNormal, idfNormal(1.0, 2.0, A.u[i]), gsl_cdf_gaussian_Pinv(A.u[i], 2.0) + 1.0);
PAIR(cdfChisquare, cdfChisquare(A.n[i], A.x[i]), gsl_cdf_chisq_P(A.x[i], (double)A.n[i]));
PAIR(idfChisquare, idfChisquare(A.n[i], A.u[i]), gsl_cdf_chisq_Pinv(A.u[i], (double)A.n[i]));
// The shift by 10 puts arguments in both tails.
PAIR(cdfStudent, cdfStudent(A.n[i], A.x[i] - 10.0), gsl_cdf_tdist_P(A.x[i] - 10.0, (double)A.n[i]));
PAIR(idfStudent, idfStudent(A.n[i], A.u[i]), gsl_cdf_tdist_Pinv(A.u[i], (double)A.n[i]));
PAIR(cdfPoisson, cdfPoisson(A.x[i], A.n[i]), gsl_cdf_poisson_P((unsigned)A.n[i], A.x[i]));
// At most 20 successes, within the 40 trials.
PAIR(cdfBinomial, cdfBinomial(40, A.u[i], A.n[i]), gsl_cdf_binomial_P((unsigned)A.n[i], A.u[i], 40));

}  // namespace
