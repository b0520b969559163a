// Runs the demo host program as a user would and checks its report: the
// recovered rotation is as close as the noise allows, the residual matches the
// noise model, the goodness-of-fit p-value is right wherever it is printed, and
// bad arguments are refused.
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <string>

#include "run_program.h"

namespace {

nmtest::ProgramRun run_demo(const std::string &args)
{
    return nmtest::run_program(NUVMATH_DEMO_PATH, args);
}

// The number after a label on its line of the report.
double value_after(const std::string &out, const std::string &label)
{
    size_t pos = out.find(label);
    if (pos == std::string::npos)
        return NAN;
    return strtod(out.c_str() + pos + label.size(), nullptr);
}

}  // namespace

TEST(Demo, RecoversTheRotationAsCloselyAsTheNoiseAllows)
{
    struct Case {
        int points;
        double sigma;
        unsigned seed;
    } cases[] = {{300, 0.05, 1}, {1000, 0.2, 7}, {50, 0.01, 12345}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        nmtest::ProgramRun r = run_demo("--seed " + std::to_string(c.seed) + " --points " + std::to_string(c.points) +
                         " --sigma " + std::to_string(c.sigma));
        ASSERT_EQ(r.status, 0) << r.out;
        // Points uniform in a cube of half-width 10 have E|x|^2 = 100, so the
        // rotation vector's error has standard deviation about
        // sigma / sqrt(2/3 * 100 N) per component; allow six times its norm.
        double bound_deg = 6.0 * c.sigma * sqrt(3.0) / sqrt(200.0 / 3.0 * c.points) * 180.0 / M_PI;
        double err = value_after(r.out, "Angular error:");
        EXPECT_LT(err, bound_deg) << r.out;
        double after = value_after(r.out, "RMSD after superposition:");
        EXPECT_NEAR(after, c.sigma * sqrt(3.0), 0.15 * c.sigma * sqrt(3.0)) << r.out;
        EXPECT_GT(value_after(r.out, "RMSD before superposition:"), 10 * after);
        EXPECT_NE(r.out.find("VerifyRotMat (tol 1e-9):  orthonormal"), std::string::npos);
        double p = value_after(r.out, "p =");
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
        double dof = value_after(r.out, "with ");
        EXPECT_EQ(dof, 3.0 * c.points - 6);
    }
}

TEST(Demo, HelpAndBadArguments)
{
    nmtest::ProgramRun help = run_demo("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: nuvmath-demo", 0), 0u);
    for (const char *bad : {"--points 2", "--points x", "--sigma 0", "--sigma -1", "--sigma nan",
                            "--seed -5", "--frobnicate", "--points", "--points 10abc"}) {
        SCOPED_TRACE(bad);
        nmtest::ProgramRun r = run_demo(bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("nuvmath-demo:"), std::string::npos);
        EXPECT_NE(r.out.find("usage:"), std::string::npos);
    }
}

// The p-value and the 95% range come from the accurate chi-square survival
// function and inverse at every point count the demo accepts (the classic
// cdfChisquare printed 0.797 for a true 0.701 at 299994 degrees of freedom):
// they must agree with GSL's chi-square functions to the printed digits.
// The upper tail of chi-square(dof) at x from an independent oracle: GSL's
// up to 30000 degrees of freedom, beyond (where GSL's own series stop
// converging) the Wilson-Hilferty cube-root normal approximation, whose error
// falls as 1/dof (below 1e-5 from there, below 1e-6 at a million points).
double chisq_upper(double x, double dof)
{
    if (dof <= 30000)
        return gsl_cdf_chisq_Q(x, dof);
    double v = 2 / (9 * dof);
    return gsl_cdf_ugaussian_Q((cbrt(x / dof) - (1 - v)) / sqrt(v));
}

TEST(Demo, PrintsAPValueThatIsRight)
{
    for (int points : {3, 300, 2335, 3000, 100000, 1000000}) {
        SCOPED_TRACE(points);
        nmtest::ProgramRun r = run_demo("--seed 3 --points " + std::to_string(points));
        ASSERT_EQ(r.status, 0) << r.out;
        double chi2 = value_after(r.out, "RSS/sigma^2:");
        double dof = value_after(r.out, "with ");
        ASSERT_EQ(dof, 3.0 * points - 6);
        // p is printed to 4 decimals (5e-5) and the statistic to 3, which
        // moves p by up to 5e-4 times the density.
        double tol = 5e-5 + 5e-4 * gsl_ran_chisq_pdf(chi2, dof) + 1e-5;
        EXPECT_NEAR(value_after(r.out, "p ="), chisq_upper(chi2, dof), tol) << r.out;
        double lo = NAN, hi = NAN;
        size_t at = r.out.find("Expected 95% range:");
        ASSERT_NE(at, std::string::npos) << r.out;
        ASSERT_EQ(sscanf(r.out.c_str() + at, "Expected 95%% range: [%lf, %lf]", &lo, &hi), 2) << r.out;
        // The range's ends are printed to 3 decimals: GSL's cdf there is 0.025
        // and 0.975 within what half a unit of the last digit moves it (GSL's
        // own inverse does not converge at a million points).
        EXPECT_NEAR(chisq_upper(lo, dof), 0.975, 5e-4 * gsl_ran_chisq_pdf(lo, dof) + 1e-5) << r.out;
        EXPECT_NEAR(chisq_upper(hi, dof), 0.025, 5e-4 * gsl_ran_chisq_pdf(hi, dof) + 1e-5) << r.out;
        EXPECT_EQ(r.out.find("not judged"), std::string::npos) << r.out;
    }
}
