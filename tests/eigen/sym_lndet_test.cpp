// MatSymLnDet: worked examples, and the log-determinant against GSL's LU.
#include "nuvmath.h"
#include "matrix.h"
#include "values.h"

#include <gsl/gsl_linalg.h>
#include <gsl/gsl_permutation.h>

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>

using nmtest::Matrix;

TEST(MatSymLnDet, WorkedExamples)
{
    Matrix id(4);
    for (int i = 0; i < 4; i++)
        id[i][i] = 1;
    EXPECT_EQ(MatSymLnDet(id, 4), 0.0);

    Matrix d(2, 2, {2, 0, 0, 3}), dn(2, 2, {-2, 0, 0, 3});
    EXPECT_NEAR(MatSymLnDet(d, 2), log(6.0), 1e-15);
    EXPECT_EQ(MatSymLnDet(dn, 2), MatSymLnDet(d, 2)) << "the sign is not kept";

    Matrix singular(3, 3, {1, 2, 3, 2, 4, 6, 3, 6, 10});  // rows 0 and 1 dependent
    Matrix exact(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 2});
    EXPECT_EQ(MatSymLnDet(exact, 3), -nmtest::kInf);
    EXPECT_LT(MatSymLnDet(singular, 3), -25.0);  // an eigenvalue at rounding level

    // A NaN eigenvalue (here from a NaN on the diagonal) makes the sum NaN.
    Matrix with_nan(2, 2, {nmtest::kNaN, 0, 0, 1});
    EXPECT_TRUE(isnan(MatSymLnDet(with_nan, 2)));
}

// Against ln|det| from GSL's LU decomposition, an independent route, for
// definite and indefinite matrices; the input is left as it was.
TEST(MatSymLnDet, AgreesWithLuDeterminant)
{
    std::mt19937 g(52);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {1, 2, 5, 10, 30}) {
        SCOPED_TRACE(n);
        Matrix a(n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++)
                a[i][j] = a[j][i] = u(g);
        Matrix orig = a, lu = a;
        gsl_matrix_view m = gsl_matrix_view_array(lu[0], n, n);
        gsl_permutation *perm = gsl_permutation_alloc(n);
        int sign;
        gsl_linalg_LU_decomp(&m.matrix, perm, &sign);
        double want = gsl_linalg_LU_lndet(&m.matrix);
        gsl_permutation_free(perm);

        double got = MatSymLnDet(a, n);
        EXPECT_NEAR(got, want, 1e-11 * n);
        EXPECT_EQ(memcmp(a[0], orig[0], sizeof(double) * n * n), 0);
    }
}
