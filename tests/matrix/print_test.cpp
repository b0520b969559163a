/*
 * Pins down the exact text the console printing routines write, down to blanks and line ends. Each
 * routine runs under Capture, and the captured output is compared with a literal, or for the long
 * vector with its first line, last line and total length.
 */
#include "nuvmath.h"
#include "capture.h"
#include "matrix.h"

#include <gtest/gtest.h>

#include <math.h>

using nmtest::Capture;

using nmtest::Matrix;

TEST(ConsolePrinting, MatPrint)
{
    Matrix m(1, 1, {1.0});
    EXPECT_EQ(Capture([&] { MatPrint(m, 1); }).out, "\n[  1.00e+00 ]\n\n");
    m[0][0] = -2.5;
    EXPECT_EQ(Capture([&] { MatPrint(m, 1); }).out, "\n[ -2.50e+00 ]\n\n");
    EXPECT_EQ(Capture([&] { MatPrint(nullptr, 0); }).out, "\n\n");

    m = Matrix(2, 2, {1e10, -0.0, NAN, -INFINITY});
    nmtest::Output o = Capture([&] { MatPrint(m, 2); });
    // Finite numbers fill nine characters, counting the place for a sign, whereas nan and -inf are
    // padded to eight, so the second row ends two characters earlier.
    EXPECT_EQ(o.out, "\n[  1.00e+10 -0.00e+00 ]\n[      nan     -inf ]\n\n");
    EXPECT_EQ(o.err, "");
}

TEST(ConsolePrinting, MatPrintRec)
{
    Matrix m(1, 3, {1.0, -0.5, 3.0});
    EXPECT_EQ(Capture([&] { MatPrintRec(m, 1, 3); }).out,
              "\n [     1.00000000    -0.50000000     3.00000000 ]\n\n");
    // A number too wide for its column is not cut: 123456.50000000 takes seventeen characters
    // after the bracket where inf takes fifteen.
    m = Matrix(2, 1, {123456.5, INFINITY});
    EXPECT_EQ(Capture([&] { MatPrintRec(m, 2, 1); }).out,
              "\n [  123456.50000000 ]\n [" + std::string(12, ' ') + "inf ]\n\n");
}

TEST(ConsolePrinting, Mat3PrintAndMat4Print)
{
    Matrix m3(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(Capture([&] { Mat3Print(m3); }).out,
              "\n"
              " [     1.00000000     0.00000000     0.00000000 ]\n"
              " [     0.00000000     1.00000000     0.00000000 ]\n"
              " [     0.00000000     0.00000000     1.00000000 ]\n");

    Matrix m4(4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1});
    EXPECT_EQ(Capture([&] { Mat4Print(m4); }).out,
              "\n"
              " [     1.00000000     0.00000000     0.00000000     0.00000000 ]\n"
              " [     0.00000000     1.00000000     0.00000000     0.00000000 ]\n"
              " [     0.00000000     0.00000000     1.00000000     0.00000000 ]\n"
              " [     0.00000000     0.00000000     0.00000000    -1.00000000 ]\n"
              "\n");
}

TEST(ConsolePrinting, VecPrint)
{
    EXPECT_EQ(Capture([&] { VecPrint(nullptr, 0); }).out, "\n");
    double v[13] = {};
    v[12] = -0.5;
    v[0] = 1.0;
    std::string out = Capture([&] { VecPrint(v, 13); }).out;
    EXPECT_EQ(out.substr(0, 26), "    0 [  1.00000000e+00 ]\n");
    EXPECT_EQ(out.substr(out.size() - 27), "   12 [ -5.00000000e-01 ]\n\n");
    // Each line is 26 characters with its newline, and one more newline closes the output: 13 * 26
    // + 1 = 339.
    EXPECT_EQ(out.size(), 13 * 26 + 1u);
}
