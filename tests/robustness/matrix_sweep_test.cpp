// General matrices over hostile orders and elements: printing, products,
// norms, LU, elimination of order five and Cholesky. The only exits are the
// allocation failures of a scratch matrix asked for with a negative order,
// ludcmp's and matinv's refusal of a negative order, the singular-pivot exit
// of the order-five eliminations and cholesky's exit on a matrix that is not
// positive definite.
#include "nuvmath.h"
#include "sweep_fills.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace nmtest;

namespace {

// Runs the general matrix routines over combinations of order and fill, and states for each
// combination which exits are permitted or required. A batch pairs a call with a second function
// of the same arguments that returns an Exits: a list of alternative endings and a flag saying
// that one of them must happen. The constants here are the endings and messages that several tests
// share. Messages printed without ending the process are listed separately, in a batch's
// allowed_err and allowed_out.
const std::string kLudcmpErr = Literal("\nERROR: Singular Matrix in Routine ludcmp()\n");
// A regular expression for one printed row or a bare newline. Each number has a space on both
// sides, and the letters in the class admit inf and nan, so " 1.000000  nan " with its newline
// matches as two groups.
const std::string kLudcmpRow = "( [-+]?[0-9a-z.]+ )+\n|\n";
const Fatal kVectorMemory{"", "Error Allocating Vector Memory\n"};
// The parentheses are unescaped here because this text is matched literally; the pattern in the
// last test sets Fatal's third member and escapes them.
const Fatal kCholesky{"", "\nERROR: matrix in cholesky() singular ..."};

// A negative order must end in the allocation failure, while order 0 must return normally.
Exits alloc_if_negative(int n)
{
    return n < 0 ? Exits{{AllocFailure()}, true} : Exits{};
}

}  // namespace

TEST(MatrixSweep, PrintingWritesOnlyItsLayout)
{
    auto print = [](int n, int f) {
        Matrix a = Filled(n, f);
        Vec v(n, f);
        MatPrint(a, n);
        MatPrintRec(a, n, n);
        // The temporary matrix lives until the end of the full expression, so its row pointers
        // stay valid throughout the print call.
        Mat3Print(Filled(4, f));
        Mat4Print(Filled(4, f));
        VecPrint(v, n);
    };
    Batch b = Grid("print", print, NoExit(), Orders(), Fills());
    b.any_stdout = true;
    Sweep(b);
}

TEST(MatrixSweep, ProductsCopiesAndTransposes)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "copies and out-of-place products",
        [](int n, int f) {
            Matrix a = Filled(n, f), b = Filled(n, f), c = Filled(n, f);
            Vec s(n, f);
            MatCpySqr(c, a, n);
            MatCpyGen(c, a, n, n);
            MatMultGenUSVOp(c, a, s, b, n, n, n);
            MatMultGen(c, a, n, n, b, n);
            MatTransMultGen(c, a, n, n, b, n);
            MatMultSym(c, a, b, n);
            MatMultSymDiag(c, a, b, n);
            // a is both operand and result here, so the transposes below no longer work on the
            // plain fill.
            MatMultSymDiag(a, a, b, n);
            MatTransIp(a, n);
            MatTransOp(c, a, n);
        },
        NoExit(), Orders(), Fills()));

    Sweep(Grid(
        "MatMultGenIp",
        [](int n, int f) {
            Matrix a = Filled(n, f), b = Filled(n, f);
            MatMultGenIp(a, n, n, b, n);
            // Both factors are now the same matrix, already holding the first product. For a
            // negative order the call above has to end the process, so this line is not reached.
            MatMultGenIp(a, n, n, a, n);
        },
        [](int n, int) { return alloc_if_negative(n); }, Orders(), Fills()));
    Sweep(Grid(
        "MatTransMultGenIp",
        [](int n, int f) {
            Matrix a = Filled(n, f), b = Filled(n, f);
            MatTransMultGenIp(a, n, n, b, n);
            MatTransMultGenIp(a, n, n, a, n);
        },
        [](int n, int) { return alloc_if_negative(n); }, Orders(), Fills()));
}

TEST(MatrixSweep, NormsAndTests)
{
    Sweep(Grid(
        "norms",
        [](int n, int f, double tol) {
            Matrix a = Filled(n, f), b = Filled(n, kIdent);
            double fro = MatFrobNorm(a, b, n, n);
            double dif = MatDiff(a, b, n, n);
            (void)MatTrace(a, n);
            int z = TestZeroOffDiag(a, n, tol);
            int id = TestIdentMat(a, n, tol);
            double fi = FrobDiffNormIdentMat(a, n);
            if (n == 0) {
                Check(isnan(fro) && isnan(dif), "MatFrobNorm and MatDiff of an empty matrix are NaN");
                Check(isnan(fi), "FrobDiffNormIdentMat of order 0 is NaN");
                // Follows from the NaN norm: tol > NaN is false for every tolerance, infinity
                // included.
                Check(id == 0, "TestIdentMat of order 0 is 0");
            }
            // Order 1 is included although it has no off-diagonal element; orders below 1 are left
            // unjudged.
            if (isnan(tol) && n >= 1)
                Check(z == 0, "TestZeroOffDiag with a NaN tolerance is 0");
            Check(id == (tol > fi ? 1 : 0), "TestIdentMat is tol > FrobDiffNormIdentMat");
        },
        NoExit(), Orders(), Fills(), std::vector<double>{-1.0, 0.0, 1e-12, 1.0, kInf, kNaN}));
}

TEST(MatrixSweep, LuDecompositionAndInverse)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Batch lu = Grid(
        "ludcmp and lubksb",
        [](int n, int f) {
            Matrix a = Filled(n, f);
            Vec b(n, f);
            // At least one element: a negative n converted to the vector's unsigned size would be
            // enormous and make the constructor throw.
            std::vector<int> index(n < 1 ? 1 : n);
            double d;
            ludcmp(a, n, index.data(), &d);
            // Needs the factors and row order that ludcmp left in a and index. The second solve
            // reuses both and takes the first solution as its right-hand side.
            lubksb(a, n, index.data(), b);
            lubksb(a, n, index.data(), b);
        },
        [](int n, int) { return n < 0 ? Exits{{kVectorMemory}, true} : Exits{}; }, Orders(), Fills());
    // A singular matrix is only reported, not fatal, so its message is allowed for orders that
    // must return.
    lu.allowed_err = {kLudcmpErr};
    lu.allowed_out = {kLudcmpRow};
    Sweep(lu);

    Batch inv = Grid(
        "matinv",
        [](int n, int f) {
            Matrix a = Filled(n, f), y = Filled(n, kZero);
            std::vector<int> index(n < 1 ? 1 : n);
            matinv(a, y, n, index.data());
        },
        [](int n, int) { return n < 0 ? Exits{{kVectorMemory}, true} : Exits{}; }, Orders(), Fills());
    inv.allowed_err = {kLudcmpErr};
    inv.allowed_out = {kLudcmpRow};
    Sweep(inv);
}

TEST(MatrixSweep, EliminationOfOrderFive)
{
    auto fill5 = [](double a[][5], int f) {
        for (int i = 0; i < 5; i++)
            for (int j = 0; j < 5; j++)
                a[i][j] = FillValue(f, i, j, 5);
    };
    // Any step may meet an all-zero pivot column; the zero matrix must.
    auto singular = [](int f) {
        Exits e;
        // Four steps reduce order five, so k runs from 0 to 3, and each gives one alternative
        // ending.
        for (int k = 0; k < 4; k++) {
            char msg[64];
            snprintf(msg, sizeof msg, "Matrix A is singular (at k=%d).\n", k);
            e.alts.push_back({"", msg});
        }
        // Other fills may end at any listed step or return; only the zero matrix is required to
        // fail.
        e.must = f == kZero;
        return e;
    };
    Sweep(Grid(
        "gepp", [fill5](int f) {
            double a[5][5], b[5];
            fill5(a, f);
            for (int i = 0; i < 5; i++)
                b[i] = FillValue(f, 4, i, 5);
            gepp(a, b);
        },
        singular, Fills()));
    Sweep(Grid(
        "mipp", [fill5](int f) {
            double a[5][5], ainv[5][5];
            fill5(a, f);
            mipp(a, ainv);
        },
        singular, Fills()));
    Sweep(Grid(
        "lupp and sslu", [fill5](int f) {
            double a[5][5], b[5];
            int perm[5];
            fill5(a, f);
            for (int i = 0; i < 5; i++)
                b[i] = FillValue(f, 4, i, 5);
            // sslu depends on the factors and permutation from lupp, so it runs only if lupp found
            // a pivot at each step.
            lupp(a, perm);
            sslu(a, perm, b);
        },
        singular, Fills()));
}

TEST(MatrixSweep, CholeskyAndLogDeterminant)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "cholesky",
        [](int n, int f) {
            Matrix a = Filled(n, f);
            Vec p(n, kZero);
            cholesky(a, n, p);
        },
        [](int n, int f) {
            // The exit is required only where the first pivot cannot be positive: zero, negative
            // definite or all NaN. Orders below 1 have no pivot, so nothing is required of them.
            return Exits{{kCholesky}, n >= 1 && (f == kZero || f == kNegDef || f == kAllNaN)};
        },
        Orders(), Fills()));
    // A negative order fails on the eigenvalue array or the eigenvector matrix.
    Fatal array{"\n ERROR: Failure to allocate array in MatSymLnDet\\(\\): \\(-[0-9]+\\)\n", "\n ERROR: [^\n]*\n", true};
    // The array pattern matches a negative order in parentheses, such as (-7); either that failure
    // or the matrix one satisfies the requirement.
    Sweep(Grid(
        "MatSymLnDet", [](int n, int f) { (void)MatSymLnDet(Filled(n, f), n); },
        [array](int n, int) { return n < 0 ? Exits{{array, AllocFailure()}, true} : Exits{}; }, Orders(), Fills()));
}
