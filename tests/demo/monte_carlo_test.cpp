// Runs the threaded example program as a user would: its Monte Carlo
// estimate is the same, bit for bit, for every thread count and run, lies
// within a few standard errors of the closed form, and the quadratures agree
// with it to their tolerances; bad arguments are refused.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <string>

#include "run_program.h"

namespace {

nmtest::ProgramRun run_example(const std::string &args)
{
    return nmtest::run_program(NUVMATH_MONTECARLO_PATH, args);
}

// The rest of the line after a label, and the number it starts with.
std::string line_after(const std::string &out, const std::string &label)
{
    size_t pos = out.find(label);
    if (pos == std::string::npos)
        return "";
    pos += label.size();
    return out.substr(pos, out.find('\n', pos) - pos);
}

double value_after(const std::string &out, const std::string &label)
{
    std::string rest = line_after(out, label);
    return rest.empty() ? NAN : strtod(rest.c_str(), nullptr);
}

}  // namespace

TEST(MonteCarloExample, SameEstimateForEveryThreadCount)
{
    const double exact = 0.25 * M_PI * erf(1.0) * erf(1.0);
    std::string first;
    for (int threads : {1, 2, 3, 4, 7, 64}) {
        SCOPED_TRACE(threads);
        nmtest::ProgramRun r = run_example("--seed 42 --samples 200000 --threads " + std::to_string(threads));
        ASSERT_EQ(r.status, 0) << r.out;
        std::string mc = line_after(r.out, "Monte Carlo:");
        ASSERT_FALSE(mc.empty()) << r.out;
        if (first.empty())
            first = mc;
        EXPECT_EQ(mc, first);
        EXPECT_EQ(value_after(r.out, "Closed form:"), exact);
        // Quadratures: Simpson to its relative tolerance, nested; Romberg to
        // rounding.
        EXPECT_NE(r.out.find("Nested Simpson:"), std::string::npos);
        EXPECT_NEAR(value_after(r.out, "Nested Simpson:"), exact, 1e-7 * exact);
        EXPECT_NEAR(value_after(r.out, "Romberg, 1-D squared:"), exact, 1e-14);
        EXPECT_EQ(r.out.find("not converged"), std::string::npos) << r.out;
    }
}

TEST(MonteCarloExample, EstimateIsWithinItsStandardError)
{
    const double exact = 0.25 * M_PI * erf(1.0) * erf(1.0);
    std::string previous;
    for (long seed : {1L, 2L, 20261221L}) {
        SCOPED_TRACE(seed);
        nmtest::ProgramRun r = run_example("--seed " + std::to_string(seed) + " --samples 400000");
        ASSERT_EQ(r.status, 0) << r.out;
        double mean = value_after(r.out, "Monte Carlo:");
        double se = value_after(r.out, "(standard error");
        // The integrand's standard deviation on the square is about 0.2.
        EXPECT_NEAR(se, 0.2 / sqrt(400000.0), 0.05 / sqrt(400000.0));
        EXPECT_LT(fabs(mean - exact), 5.0 * se);
        // Different seeds, different samples.
        std::string mc = line_after(r.out, "Monte Carlo:");
        EXPECT_NE(mc, previous);
        previous = mc;
    }
}

TEST(MonteCarloExample, HelpAndBadArguments)
{
    nmtest::ProgramRun help = run_example("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: nuvmath-montecarlo", 0), 0u);
    for (const char *bad : {"--threads 0", "--threads 65", "--threads x", "--samples 10", "--seed -1",
                            "--samples", "--frobnicate 1", "--threads 2x"}) {
        SCOPED_TRACE(bad);
        nmtest::ProgramRun r = run_example(bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("nuvmath-montecarlo:"), std::string::npos);
        EXPECT_NE(r.out.find("usage:"), std::string::npos);
    }
}
